#pragma once
// One text of a mail: code page 932 bytes that the TextArena of the log
// owning the mail holds. It reads like a std::string_view (and converts to
// one); it cannot be made from a std::string, whose bytes would go with the
// string: keep the bytes in an arena first (TextArena::Keep).
//
// A record holds seven of these, so a text takes 8 bytes, not a view's 16.
// On a 64-bit system an address fits in 48 bits (every system we build for
// hands out no higher one), so the address goes in the low 48 bits and the
// length in the high 16. A text of kLongText bytes or more keeps its length
// in the 8 bytes just before its first byte instead: the arena gives such a
// text a block of its own with room for that (TextArena::Keep and Close);
// no other long text can be made one (the constructor throws
// std::length_error). On a 32-bit system a text is simply address and length.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

class MailText {
public:
    // From this length on a text's length stands before its bytes.
    static constexpr std::size_t kLongText = 0xFFFF;

    constexpr MailText() noexcept = default;
    MailText(std::string_view bytes) { Set(bytes.data(), bytes.size(), false); }
    MailText(const char* text) : MailText(std::string_view(text)) {}
    MailText(const std::string&) = delete;

    // A text whose kLongText-or-more length the 8 bytes before data hold
    // (the arena's own blocks); a shorter one is stored as any other.
    static MailText WithLengthBefore(const char* data, std::size_t size)
    {
        MailText text;
        text.Set(data, size, true);
        return text;
    }

#if UINTPTR_MAX > 0xFFFFFFFFu
    const char* data() const noexcept
    {
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(bits_ & kAddressMask));
    }
    std::size_t size() const noexcept
    {
        const std::size_t n = static_cast<std::size_t>(bits_ >> 48);
        if (n != kLongText)
            return n;
        std::uint64_t before;
        std::memcpy(&before, data() - 8, 8);
        return static_cast<std::size_t>(before);
    }
    bool empty() const noexcept { return (bits_ >> 48) == 0; }
#else
    const char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
#endif

    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }
    std::size_t length() const noexcept { return size(); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](std::size_t i) const noexcept { return data()[i]; }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size() - 1]; }
    std::string_view substr(std::size_t pos, std::size_t n = std::string_view::npos) const
    {
        return view().substr(pos, n);
    }
    std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept { return view().find(s, pos); }
    std::size_t find(char c, std::size_t pos = 0) const noexcept { return view().find(c, pos); }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
    bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
    int compare(std::string_view s) const noexcept { return view().compare(s); }

    friend bool operator==(const MailText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const MailText& a, const char* b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const MailText& a, std::string_view b) noexcept
    {
        return a.view() <=> b;
    }

private:
    void Set(const char* data, std::size_t size, bool lengthBefore)
    {
#if UINTPTR_MAX > 0xFFFFFFFFu
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data));
        if ((address & ~kAddressMask) != 0)
            throw std::length_error("a mail text's address does not fit in 48 bits");
        if (size >= kLongText && !lengthBefore)
            throw std::length_error("a long mail text is kept by its arena");
        const std::uint64_t n = size >= kLongText ? kLongText : size;
        bits_ = size == 0 ? 0 : (address | n << 48);
#else
        (void)lengthBefore;
        data_ = size == 0 ? nullptr : data;
        size_ = size;
#endif
    }

#if UINTPTR_MAX > 0xFFFFFFFFu
    static constexpr std::uint64_t kAddressMask = (std::uint64_t(1) << 48) - 1;
    std::uint64_t bits_ = 0;
#else
    const char* data_ = nullptr;
    std::size_t size_ = 0;
#endif
};

// Writes the text's bytes (test messages show texts this way).
std::ostream& operator<<(std::ostream& out, const MailText& text);
