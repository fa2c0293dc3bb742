/*
 * Converts between UTF-8 and UTF-16 for the wide Windows API, each way in two calls: measure with
 * a null buffer, then fill a string of that length. ErrorText builds on the narrowing to turn a
 * system error code into UTF-8 text.
 */
#include "platform/core/win/Utf16.h"

#include <windows.h>

namespace platform::win {

std::optional<std::wstring> WidenUtf8(std::string_view text)
{
    // Empty input returns at once, since a zero length would make the API return 0 and be taken
    // for invalid UTF-8.
    if (text.empty())
        return std::wstring();
    // MB_ERR_INVALID_CHARS makes any malformed byte sequence fail the call, so n is 0 and nullopt
    // follows instead of U+FFFD in the text.
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                        static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                          wide.data(), n);
    return wide;
}

std::string NarrowToUtf8(std::wstring_view text)
{
    if (text.empty())
        return std::string();
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
    // A failed narrowing gives an empty string, not an error.
    if (n <= 0)
        return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}

std::string ErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and writes its address into buffer, which
    // LocalFree releases below.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
    if (buffer != nullptr)
        ::LocalFree(buffer);
    // Trailing line ends, spaces and periods are trimmed, so "The system cannot find the file
    // specified.\r\n" ends at "specified".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    // A code the system has no text for reads as, for example, "error 1234".
    if (text.empty())
        return "error " + std::to_string(code);
    return NarrowToUtf8(text);
}

}  // namespace platform::win
