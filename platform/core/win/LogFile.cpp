// The Windows form of LogFile: CreateFileW with sharing that lets the mail
// program keep writing, the file's type checked before a byte is read,
// ReadFile in large blocks.
#include "platform/core/LogFile.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/core/LogFileFaults.h"
#include "platform/core/win/Utf16.h"

namespace platform {
namespace {

HANDLE AsHandle(std::intptr_t h)
{
    return reinterpret_cast<HANDLE>(h);
}

// "\\.\COM1", "\\.\pipe\x", "\\?\GLOBALROOT\Device\...": the device
// namespace names no log file. "\\?\C:\..." (long path) is a file path.
bool IsDeviceNamespace(std::wstring_view path)
{
    auto sep = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (path.size() >= 4 && sep(path[0]) && sep(path[1]) && path[2] == L'.' && sep(path[3]))
        return true;
    if (path.size() >= 4 && sep(path[0]) && sep(path[1]) && path[2] == L'?' && sep(path[3])) {
        std::wstring_view rest = path.substr(4);
        return rest.size() < 2 || rest[1] != L':';
    }
    return false;
}

}  // namespace

LogFile::~LogFile() { Close(); }

bool LogFile::Open(const char* path)
{
    Close();
    error_.clear();
    if (path == nullptr) {
        error_ = win::ErrorText(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::optional<std::wstring> wide = win::WidenUtf8(path);
    if (!wide || wide->empty()) {
        error_ = win::ErrorText(ERROR_INVALID_NAME);
        return false;
    }
    if (IsDeviceNamespace(*wide)) {
        error_ = "not a regular file";
        return false;
    }
    // Sharing read, write and delete: the mail program keeps writing (or
    // rotates) its log while we read it. Without FILE_FLAG_BACKUP_SEMANTICS
    // a folder does not open; reserved names (CON, NUL, COM1) and pipes do,
    // and are refused by their type below before a byte is read.
    HANDLE h = ::CreateFileW(wide->c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(wide->c_str());
        if (err == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            error_ = win::ErrorText(ERROR_DIRECTORY);
        else
            error_ = win::ErrorText(err);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        ::CloseHandle(h);
        error_ = "not a regular file";
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    offset_ = 0;
    size_ = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    modified_ = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                          info.ftLastWriteTime.dwLowDateTime);
    identity_ = FileIdentity{info.dwVolumeSerialNumber,
                             (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    failAt_ = InjectedReadFailure(path);
    watch_ = ReadWatcher(path);
    return true;
}

void LogFile::Close()
{
    if (handle_ != -1)
        ::CloseHandle(AsHandle(handle_));
    handle_ = -1;
}

bool LogFile::Seek(std::uint64_t offset)
{
    if (handle_ == -1) {
        error_ = win::ErrorText(ERROR_INVALID_HANDLE);
        return false;
    }
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN)) {
        error_ = win::ErrorText(::GetLastError());
        return false;
    }
    offset_ = offset;
    return true;
}

std::ptrdiff_t LogFile::Read(char* buf, std::size_t size)
{
    if (handle_ == -1) {
        error_ = win::ErrorText(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (failAt_ != UINT64_MAX) {
        if (offset_ >= failAt_) {
            error_ = win::ErrorText(ERROR_IO_DEVICE);
            return -1;
        }
        if (size > failAt_ - offset_)
            size = static_cast<std::size_t>(failAt_ - offset_);
    }
    if (offset_ >= size_)
        return 0;
    if (size > size_ - offset_)
        size = static_cast<std::size_t>(size_ - offset_);
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, DWORD(1) << 30));
    DWORD got = 0;
    if (!::ReadFile(AsHandle(handle_), buf, want, &got, nullptr)) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_HANDLE_EOF) {
            error_ = win::ErrorText(err);
            return -1;
        }
        got = 0;
    }
    if (got == 0) {
        // Short of the size it had when it was opened: cut while read.
        error_ = kFileShrankText;
        return -1;
    }
    Took(got);
    return static_cast<std::ptrdiff_t>(got);
}

}  // namespace platform
