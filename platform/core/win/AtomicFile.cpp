/*
 * Reads and writes whole files on Windows through UTF-16 paths. ReplaceFileContent and
 * WriteNewFile share one order: make an empty, uniquely named temporary in the target's folder,
 * write the text, flush it, close it, and only then put it in place, deleting the temporary on any
 * failure. ReplaceFileContent swaps it over an existing file with ReplaceFileW or moves it;
 * WriteNewFile places it under the first free numbered name. Handle closes its HANDLE when it goes
 * out of scope, so early returns leave no handle open.
 */
#include "platform/core/AtomicFile.h"

#include <windows.h>

#include <algorithm>

#include "platform/core/FilePlace.h"
#include "platform/core/win/Utf16.h"

namespace platform {
namespace {

// Owns one HANDLE, with INVALID_HANDLE_VALUE marking none; Close can be called early to learn
// whether closing failed, and the destructor then does nothing.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    bool Close()
    {
        if (!valid())
            return true;
        const bool ok = ::CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

std::string LastErrorText()
{
    return win::ErrorText(::GetLastError());
}

std::optional<std::string> WriteAll(HANDLE h, const std::string& data)
{
    std::size_t limit = data.size();
    const std::optional<std::size_t> fault = detail::ReplaceFaultAfterBytes();
    // A configured fault byte count cuts the write short and then reports a full disk, e.g. a
    // fault of 10 on 25 bytes writes 10.
    if (fault && *fault < limit)
        limit = *fault;
    std::size_t done = 0;
    while (done < limit) {
        // WriteFile takes a DWORD count, so the data goes in pieces of at most 1 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(limit - done, DWORD(1) << 30));
        DWORD written = 0;
        if (!::WriteFile(h, data.data() + done, chunk, &written, nullptr))
            return LastErrorText();
        done += written;
    }
    if (fault && *fault < data.size())
        return win::ErrorText(ERROR_DISK_FULL);
    return std::nullopt;
}

// The folder part of a path (after which the temporary file is made), "."
// when there is none.
std::wstring FolderOf(const std::wstring& path)
{
    // Splits at the last slash, backslash or colon: "C:x.ini" gives "C:.", "\x" gives "\" and
    // "a\b" gives "a".
    const std::size_t cut = path.find_last_of(L"\\/:");
    if (cut == std::wstring::npos)
        return L".";
    if (path[cut] == L':')
        return path.substr(0, cut + 1) + L".";
    if (cut == 0)
        return path.substr(0, 1);
    return path.substr(0, cut);
}

}  // namespace

std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    const std::optional<std::wstring> wide = win::WidenUtf8(path);
    // An unconvertible or empty path, a file that cannot be opened and a non-disk file such as a
    // console or pipe all give an empty string, the same as an empty file.
    if (!wide || wide->empty())
        return text;
    Handle h(::CreateFileW(wide->c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid() || ::GetFileType(h.get()) != FILE_TYPE_DISK)
        return text;
    LARGE_INTEGER size;
    // The size only reserves memory; reading goes on until ReadFile reports 0 bytes or fails, so a
    // file that grows is still read to its end.
    if (::GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
        text.reserve(static_cast<std::size_t>(size.QuadPart));
    char buf[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h.get(), buf, sizeof buf, &got, nullptr) || got == 0)
            break;
        text.append(buf, got);
    }
    return text;
}

std::optional<std::string> ReplaceFileContent(const std::string& path, const std::string& text)
{
    const std::optional<std::wstring> target = win::WidenUtf8(path);
    if (!target || target->empty())
        return win::ErrorText(ERROR_INVALID_NAME);
    wchar_t tmpName[MAX_PATH + 1];
    // Creates an empty file of a unique name in the target's folder, so the
    // final step is a rename within one volume.
    if (::GetTempFileNameW(FolderOf(*target).c_str(), L"ini", 0, tmpName) == 0)
        return LastErrorText();
    const std::wstring tmp = tmpName;
    auto fail = [&](std::string reason) {
        ::DeleteFileW(tmp.c_str());
        return std::optional<std::string>(std::move(reason));
    };
    {
        // TRUNCATE_EXISTING reopens the empty file that GetTempFileNameW made; share mode 0 keeps
        // others out while it is written.
        Handle h(::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.valid())
            return fail(LastErrorText());
        if (std::optional<std::string> reason = WriteAll(h.get(), text)) {
            // The handle is closed before fail deletes the file, because the open handle, shared
            // with no one, would block the delete.
            h.Close();
            return fail(*reason);
        }
        if (detail::FailAtStep(ReplaceStep::TempWritten)) {
            h.Close();
            return fail("injected fault");
        }
        if (!::FlushFileBuffers(h.get())) {
            std::string reason = LastErrorText();
            h.Close();
            return fail(reason);
        }
        // A close that fails fails the whole operation and removes the temporary.
        if (!h.Close())
            return fail(LastErrorText());
    }
    if (detail::FailAtStep(ReplaceStep::TempFlushed))
        return fail("injected fault");
    // ReplaceFileW keeps the old file's attributes and security; it needs
    // the old file, so a first write moves the new file in place instead.
    const DWORD attributes = ::GetFileAttributesW(target->c_str());
    // Only an existing target that is not a folder goes to ReplaceFileW; a missing target or a
    // folder goes straight to the move.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (::ReplaceFileW(target->c_str(), tmp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr))
            return std::nullopt;
        const DWORD err = ::GetLastError();
        // The old file vanished meanwhile, or it is gone and the new one
        // still stands under its temporary name: a plain move does the job.
        if (err != ERROR_FILE_NOT_FOUND && err != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            return fail(win::ErrorText(err));
    }
    // MOVEFILE_WRITE_THROUGH returns only after the move is on disk.
    if (!::MoveFileExW(tmp.c_str(), target->c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(LastErrorText());
    return std::nullopt;
}

NewFileResult WriteNewFile(const std::string& path, const std::string& text)
{
    NewFileResult result;
    const std::optional<std::wstring> target = win::WidenUtf8(path);
    if (!target || target->empty()) {
        result.error = win::ErrorText(ERROR_INVALID_NAME);
        return result;
    }
    wchar_t tmpName[MAX_PATH + 1];
    if (::GetTempFileNameW(FolderOf(*target).c_str(), L"new", 0, tmpName) == 0) {
        result.error = LastErrorText();
        return result;
    }
    const std::wstring tmp = tmpName;
    // PlaceWithoutReplacing takes UTF-8 names, so the temporary's name is narrowed once here.
    const std::string tmpUtf8 = win::NarrowToUtf8(tmp);
    auto fail = [&](std::string reason) {
        ::DeleteFileW(tmp.c_str());
        result.error = std::move(reason);
        return result;
    };
    {
        Handle h(::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr));
        if (!h.valid())
            return fail(LastErrorText());
        if (std::optional<std::string> reason = WriteAll(h.get(), text)) {
            h.Close();
            return fail(*reason);
        }
        if (detail::FailAtStep(ReplaceStep::TempWritten)) {
            h.Close();
            return fail("injected fault");
        }
        if (!::FlushFileBuffers(h.get())) {
            std::string reason = LastErrorText();
            h.Close();
            return fail(reason);
        }
        if (!h.Close())
            return fail(LastErrorText());
    }
    if (detail::FailAtStep(ReplaceStep::TempFlushed))
        return fail("injected fault");
    constexpr unsigned kMostNames = 100000;
    // Tries numbered names from 1 up to 100000, each placed without replacing: a taken name moves
    // on to the next number, and any other failure ends the loop.
    for (unsigned n = 1; n <= kMostNames; ++n) {
        const std::string candidate = NumberedFileName(path, n);
        std::string error;
        switch (PlaceWithoutReplacing(tmpUtf8, candidate, &error)) {
        case Placed::Done:
            result.path = candidate;
            return result;
        case Placed::Failed:
            return fail(error);
        case Placed::NameTaken:
            break;
        }
    }
    // Every numbered name was taken.
    return fail(win::ErrorText(ERROR_FILE_EXISTS));
}

}  // namespace platform
