#pragma once
// Hands a file to the desktop's program for its type ("open"). The result is
// not reported: a missing file or program leaves us as we were.
#include <functional>

#include <QString>

namespace platform {

using ShellOpenHook = std::function<void(const QString& path)>;

void ShellOpen(const QString& path);

ShellOpenHook SetShellOpenHook(ShellOpenHook hook);

}  // namespace platform
