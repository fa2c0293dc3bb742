#pragma once
// One text of a mail: a view (pointer and length) of code page 932 bytes
// that the TextArena of the log owning the mail holds. It reads like a
// std::string_view; it cannot be made from a std::string, whose bytes would
// go with the string: keep the bytes in an arena first (TextArena::Keep).
#include <string>
#include <string_view>

class MailText : public std::string_view {
public:
    using std::string_view::basic_string_view;
    constexpr MailText() noexcept = default;
    constexpr MailText(std::string_view bytes) noexcept : std::string_view(bytes) {}
    MailText(const std::string&) = delete;
};
