#pragma once
// Where the settings live, as bytes of the file system's path:
//  - the settings file (fonts, window placement): the executable's path
//    with its extension replaced by ".ini", or with ".ini" added when the
//    name has no extension (a leading dot of a hidden name is no extension);
//  - the open-file list: "Tavix.ini" in the executable's folder. When the
//    executable's base name is Tavix in any letter case, this is the
//    settings file itself, so both lists stay in one file.
// Both live beside the executable when its folder can be written. An
// installed copy cannot write there: then both live under the same names in
// the user's configuration folder (QStandardPaths::AppConfigLocation, made
// when missing), as if the executable stood in that folder.
#include <functional>
#include <optional>
#include <string>

namespace settings {

std::string SettingsFileName(const std::string& executablePath);
std::string OpenFileListName(const std::string& executablePath);

// The running executable's full path (QCoreApplication's, as local bytes),
// or the path set with SetExecutablePath.
std::string ExecutablePath();
// Test hook: makes ExecutablePath return path (a program under another name,
// in a folder of the test's own); std::nullopt returns to the real one.
void SetExecutablePath(std::optional<std::string> path);
// The two names for the running executable, in the folder chosen above.
std::string SettingsFileName();
std::string OpenFileListName();

// Test hook: answers whether a folder can be written in place of the
// system's answer (platform::FolderWritable). A test running as the
// superuser has no folder on a writable mount that it cannot write, so this
// is how it stands in for an installed copy. An empty check returns to the
// system's answer.
using FolderWritableCheck = std::function<bool(const std::string& folder)>;
FolderWritableCheck SetFolderWritableCheck(FolderWritableCheck check);

}  // namespace settings
