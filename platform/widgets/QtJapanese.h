#pragma once
// Every text of Tavix is Japanese; Qt's own dialogs (open, font, colour) and
// the message boxes' buttons take Qt's Japanese translation (qtbase_ja from
// Qt's translations folder) whatever the system's language, so the user sees
// one language.
class QCoreApplication;

namespace platform {

// Installs the translation into app; false when it is not installed on this
// system (Qt's dialogs then stay in English).
bool LoadQtJapanese(QCoreApplication* app);

}  // namespace platform
