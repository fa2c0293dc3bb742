#pragma once
// Where the help page "Tavix.html" is: beside the executable (the build
// tree, a copy unpacked in one folder), else where an install puts it, the
// share folder of the prefix (prefix/share/tavix/ for prefix/bin/Tavix).
// When neither exists, the path beside the executable, so that opening it
// does nothing, as with any missing page.
#include <QString>

namespace platform {

// For an executable in executableDir (with its trailing separator).
QString HelpFilePath(const QString& executableDir);
// For the running executable.
QString HelpFilePath();

}  // namespace platform
