/*
 * Parses one RFC 2047 encoded word at a given offset. It checks the =?charset?X? frame, collects
 * the encoded text up to the next '?', and decodes it with the base64 or Q helper into the word's
 * bytes. A malformed frame or a refused base64 text gives std::nullopt.
 */
#include "text/EncodedWord.h"

namespace mailtext {
namespace {

bool IsTokenByte(char c)
{
    // RFC 2047 token: printable ASCII except blank and especials.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F)
        return false;
    // The string_view is built from a literal, so its terminating NUL is not among the specials.
    for (const char special : std::string_view("()<>@,;:\"/[]?.="))
        if (c == special)
            return false;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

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
    unsigned acc = 0;
    int bits = 0;
    std::size_t sextets = 0;
    bool padding = false;  // once "=" is met only "=" and blanks may follow
    for (const char c : in) {
        if (IsBlank(c))
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = Base64Value(c);
        // A data character after any '=' refuses the word, as does any byte outside the alphabet.
        if (v < 0 || padding)
            return false;
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        ++sextets;
        // Each sextet adds 6 bits, and a byte is emitted whenever 8 or more are held. Leftover low
        // bits of a short final group are dropped, and & 0xFF cuts off older bits. For example,
        // "QQ" holds 12 bits: it gives the byte 0x41 and leaves 4 bits.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // Missing or extra padding is accepted. Only a count of data characters that leaves one sextet
    // in the last group (6 bits, less than a byte) is refused, for example 5 characters.
    return sextets % 4 != 1;
}

void DecodeQ(std::string_view in, std::string& out)
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '_') {
            out += ' ';
        } else if (c == '=' && i + 2 < in.size() && HexValue(in[i + 1]) >= 0 && HexValue(in[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
            i += 2;
        } else if (c == '\r' || c == '\n') {
            // a line break left inside: the fold's blank stays
        } else {
            out += c;
        }
    }
}

}  // namespace

std::optional<EncodedWord> EncodedWord::Parse(std::string_view text, std::size_t at)
{
    if (text.substr(at, 2) != "=?")
        return std::nullopt;
    std::size_t i = at + 2;
    const std::size_t charsetStart = i;
    while (i < text.size() && IsTokenByte(text[i]))
        ++i;
    // The word needs the '?' after the label, then an encoding letter, a '?', and at least one
    // more byte after that.
    if (i == charsetStart || i + 3 >= text.size() || text[i] != '?')
        return std::nullopt;
    std::string_view charset = text.substr(charsetStart, i - charsetStart);
    // Only what comes before a '*' in the label is kept; a label like "*en" leaves nothing and is
    // refused.
    if (const std::size_t star = charset.find('*'); star != std::string_view::npos)
        charset = charset.substr(0, star);
    if (charset.empty())
        return std::nullopt;
    const char encoding = text[i + 1];
    if (text[i + 2] != '?')
        return std::nullopt;
    i += 3;
    // The encoded text: up to the next "?", which must start "?=".
    const std::size_t payloadStart = i;
    // The encoded text may hold blanks, tabs, CR and LF, but no other control byte and no DEL;
    // 8-bit bytes pass.
    while (i < text.size() && text[i] != '?') {
        const auto u = static_cast<unsigned char>(text[i]);
        if ((u < 0x20 && !IsBlank(text[i])) || u == 0x7F)
            return std::nullopt;
        ++i;
    }
    // The first '?' after the encoded text must be followed by '='. So a '?' inside the text, as
    // in "=?a?Q?x?y?=", refuses the word.
    if (i + 1 >= text.size() || text[i + 1] != '=')
        return std::nullopt;
    const std::string_view payload = text.substr(payloadStart, i - payloadStart);

    EncodedWord word;
    // end points just past "?=", where the caller resumes.
    word.end = i + 2;
    word.charset = charset;
    if (encoding == 'B' || encoding == 'b') {
        if (!DecodeBase64(payload, word.bytes))
            return std::nullopt;
    } else if (encoding == 'Q' || encoding == 'q') {
        DecodeQ(payload, word.bytes);
    } else {
        return std::nullopt;
    }
    return word;
}

}  // namespace mailtext
