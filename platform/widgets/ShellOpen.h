#pragma once
// Hands a file to the desktop's program for its type ("open"). False when
// the system found no program to hand it to (or could not start it); what
// that program does with the file afterwards is not reported.
#include <functional>

#include <QString>

namespace platform {

// A test's stand-in for the system: gets the path, returns whether a program took it.
using ShellOpenHook = std::function<bool(const QString& path)>;

bool ShellOpen(const QString& path);

ShellOpenHook SetShellOpenHook(ShellOpenHook hook);

}  // namespace platform
