#pragma once
// Code page 932 to UTF-8 by table. The table holds the system converter's
// own answers, asked once per process for every byte and every byte pair,
// so the text decodes exactly as through iconv (a sequence it refuses is
// one U+FFFD for its first byte), several times faster: log text is mostly
// code page 932, and searching what is shown decodes all of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace message {

class Cp932Decoder {
public:
    static const Cp932Decoder& Get();

    // Appends the UTF-8 of bytes to out; returns how many bytes were no
    // character (each became U+FFFD).
    std::size_t Decode(std::string_view bytes, std::string& out) const;

private:
    Cp932Decoder();
    // A character as UTF-8: up to 3 bytes (code page 932 has nothing above
    // U+FFFF) and their count; count 0: none.
    struct Utf8 {
        char bytes[3];
        std::uint8_t size;
    };
    enum class Kind : std::uint8_t { Invalid, Single, Lead };
    std::array<Kind, 256> kind_{};
    std::array<bool, 256> ascii_{};  // decodes to itself
    std::array<Utf8, 256> single_{};
    std::array<Utf8, 128 * 256> pair_{};  // lead 0x80..0xFF by trail
};

}  // namespace message
