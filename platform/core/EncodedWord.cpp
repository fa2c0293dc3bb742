/*
 * Reads one RFC 2047 encoded word at a given offset. Parse walks the "=?charset?X?payload?="
 * layout and slices the charset and payload as views of the input. The encoding letter then picks
 * the base64 or Q decoder, which appends into the word's byte string and returns false on bad
 * input; Parse turns any failure into std::nullopt. The helpers keep no state.
 */
#include "platform/core/EncodedWord.h"

namespace platform {

namespace {

bool IsTokenByte(char c)
{
    // RFC 2047 token: printable ASCII except blank and especials.
    const auto u = static_cast<unsigned char>(c);
    // Control bytes, space, DEL and every byte with the high bit set are refused here, before the
    // especials are checked.
    if (u <= 0x20 || u >= 0x7F)
        return false;
    for (const char special : std::string_view("()<>@,;:\"/[]?.="))
        if (c == special)
            return false;
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool DecodeBase64(std::string_view in, std::string& out)
{
    std::size_t n = in.size();
    std::size_t pad = 0;
    // Up to two trailing "=" are stripped and counted. A third one stays in n and is later refused
    // as outside the alphabet.
    while (n > 0 && in[n - 1] == '=' && pad < 2) {
        --n;
        ++pad;
    }
    // One leftover character holds only 6 bits, too few for a byte. Padding must complete a group
    // of four, so "QQ=" (n 2, pad 1) is refused while "QQ" and "QQ==" are taken.
    if (n % 4 == 1 || (pad > 0 && (n + pad) % 4 != 0))
        return false;
    unsigned acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int v = Base64Value(in[i]);
        if (v < 0)
            return false;
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        // A byte is emitted as soon as 8 bits are held, and bits left over at the end are dropped.
        // For example, "QUI" gives 18 bits: "A", "B" and 2 spare bits.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return true;
}

bool DecodeQ(std::string_view in, std::string& out)
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '_') {
            out += ' ';
        } else if (c == '=') {
            // The escape needs two more characters, so a trailing "=4" is refused; "a=3Db" decodes
            // to "a=b".
            if (i + 2 >= in.size())
                return false;
            const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

}  // namespace

std::optional<EncodedWord> EncodedWord::Parse(std::string_view text, std::size_t at)
{
    if (text.substr(at, 2) != "=?")
        return std::nullopt;
    std::size_t i = at + 2;
    const std::size_t charsetStart = i;
    while (i < text.size() && (IsTokenByte(text[i])))
        ++i;
    // Checking i + 3 against the size guarantees that the encoding letter, the second "?" and one
    // more character can be read.
    if (i == charsetStart || i + 3 >= text.size() || text[i] != '?')
        return std::nullopt;
    std::string_view charset = text.substr(charsetStart, i - charsetStart);
    // A charset written only as "*en" is left empty and refused.
    if (const std::size_t star = charset.find('*'); star != std::string_view::npos)
        charset = charset.substr(0, star);
    if (charset.empty())
        return std::nullopt;
    const char encoding = text[i + 1];
    if (text[i + 2] != '?')
        return std::nullopt;
    i += 3;
    // The encoded text: printable ASCII without "?" and blank, up to "?=".
    const std::size_t payloadStart = i;
    while (i < text.size() && text[i] != '?') {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u <= 0x20 || u >= 0x7F)
            return std::nullopt;
        ++i;
    }
    if (i + 1 >= text.size() || text[i + 1] != '=')
        return std::nullopt;
    const std::string_view payload = text.substr(payloadStart, i - payloadStart);

    EncodedWord word;
    // charset views text, so text must outlive the returned word.
    word.end = i + 2;
    word.charset = charset;
    bool ok = false;
    if (encoding == 'B' || encoding == 'b')
        ok = DecodeBase64(payload, word.bytes);
    else if (encoding == 'Q' || encoding == 'q')
        ok = DecodeQ(payload, word.bytes);
    // An encoding letter other than B or Q leaves ok false.
    if (!ok)
        return std::nullopt;
    return word;
}

}  // namespace platform
