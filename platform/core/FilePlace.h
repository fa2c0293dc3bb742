#pragma once
// What stands under a name, and putting a finished file under a name
// without replacing what stands there. Paths are UTF-8 on Windows (wide
// API) and the system's bytes elsewhere.
#include <string>
#include <string_view>

namespace platform {

enum class PathKind {
    Missing,       // nothing under the name
    Regular,       // a regular file
    Folder,        // a folder
    SymbolicLink,  // a symbolic link, dangling or not (on Windows any reparse point)
    Other,         // a device, a FIFO, a socket
    Unknown,       // the system could not tell (a folder of the path unreadable, ...)
};

// What the path names; a symbolic link at its last part is not followed.
PathKind KindOfPath(const std::string& path);

// Whether path names a folder, a symbolic link to one counted.
bool IsFolder(const std::string& path);

enum class Placed {
    Done,       // the file now stands under the new name
    NameTaken,  // something stands under the new name already; nothing changed
    Failed,     // the system refused (error: its text); nothing changed
};

// Renames the file from to the name to unless something (a file, a folder,
// a link, even a dangling one) stands there already, as one step: no other
// program's file that appears under the name meanwhile is ever replaced.
// Linux: renameat2(RENAME_NOREPLACE); where the file system refuses that
// flag, link(2) and unlink(2) (the link fails on a taken name); where it
// cannot make links either, a look at the name right before rename(2) (a
// short window remains there). Windows: MoveFileExW without
// MOVEFILE_REPLACE_EXISTING. from and to lie in one folder (or volume).
Placed PlaceWithoutReplacing(const std::string& from, const std::string& to, std::string* error = nullptr);

// The n-th name for a file meant to be called name: name itself for n <= 1,
// else "<stem>_<n><ext>", ext being the part from the last dot on ("a.eml"
// -> "a_2.eml"; "README" -> "README_2"; ".profile" -> ".profile_2").
std::string NumberedFileName(std::string_view name, unsigned n);

}  // namespace platform
