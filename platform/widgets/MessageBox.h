#pragma once
// The plain message box with one OK button. Tests install a hook that
// records the text instead of showing a box.
#include <functional>

#include <QString>

class QWidget;

namespace platform {

using MessageBoxHook = std::function<void(const QString& text)>;

// Shows text with one OK button, titled with the application's name, and
// returns when the user has closed it. While it waits (and while a hook
// answers it) no wait cursor is shown; one that was up comes back after it.
void ShowMessageBox(const QString& text);

// Installs a hook and returns the previous one; an empty hook shows real boxes.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Routes the model's ShowMessage (UTF-8 texts) to ShowMessageBox.
void RouteModelMessagesToMessageBox();

}  // namespace platform
