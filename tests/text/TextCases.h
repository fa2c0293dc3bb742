#pragma once
// What the text tests share: a readable form of bytes for failure messages.
#include <cstdio>
#include <string>
#include <string_view>

namespace text_cases {

// Printable ASCII as it stands, every other byte as \xNN.
inline std::string Shown(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

}  // namespace text_cases
