/*
 * Tells what a UTF-8 path names and moves a file without replacing, on Windows. KindOfPath reads
 * the attributes and, for a path that is neither a link nor a folder, opens it with no access to
 * ask whether it is a disk file or a device. PlaceWithoutReplacing relies on MoveFileExW refusing
 * a taken name.
 */
#include "platform/core/FilePlace.h"

#include <windows.h>

#include <optional>

#include "platform/core/win/Utf16.h"

namespace platform {
namespace {

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

PathKind KindOfPath(const std::string& path)
{
    const std::optional<std::wstring> wide = win::WidenUtf8(path);
    if (!wide || wide->empty())
        return PathKind::Unknown;
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = ::GetLastError();
        // Only a missing file or a missing folder on the path counts as Missing; any other error,
        // such as denied access, stays Unknown.
        return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? PathKind::Missing : PathKind::Unknown;
    }
    // Any reparse point counts as a symbolic link, and it is checked before the folder bit, so a
    // linked folder reports SymbolicLink, not Folder.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return PathKind::SymbolicLink;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Folder;
    // A device ("NUL", "COM1", "\\.\pipe\x") has attributes too: ask what
    // an opening of it is, without reading or writing it.
    const HANDLE h = ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return PathKind::Unknown;
    const DWORD type = ::GetFileType(h);
    ::CloseHandle(h);
    return type == FILE_TYPE_DISK ? PathKind::Regular : PathKind::Other;
}

bool IsFolder(const std::string& path)
{
    const std::optional<std::wstring> wide = win::WidenUtf8(path);
    if (!wide || wide->empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Placed PlaceWithoutReplacing(const std::string& from, const std::string& to, std::string* error)
{
    const std::optional<std::wstring> wideFrom = win::WidenUtf8(from);
    const std::optional<std::wstring> wideTo = win::WidenUtf8(to);
    // Names that do not convert, or are empty, fail with ERROR_INVALID_NAME.
    DWORD err = ERROR_INVALID_NAME;
    if (wideFrom && wideTo && !wideFrom->empty() && !wideTo->empty()) {
        // Without MOVEFILE_REPLACE_EXISTING the move fails on a taken name.
        if (::MoveFileExW(wideFrom->c_str(), wideTo->c_str(), MOVEFILE_WRITE_THROUGH))
            return Placed::Done;
        err = ::GetLastError();
        // Some failures do not say the name is taken, so a target that exists after the failed
        // move is counted as taken anyway.
        if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS || Exists(*wideTo))
            return Placed::NameTaken;
    }
    if (error)
        *error = win::ErrorText(err);
    return Placed::Failed;
}

}  // namespace platform
