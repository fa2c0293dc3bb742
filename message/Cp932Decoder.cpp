#include "message/Cp932Decoder.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace message {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

enum class Answer { Char, Incomplete, Refused };

// What the converter makes of `in`: one character that takes all of it
// (into utf8), a sequence cut short, or a refusal.
Answer Ask(iconv_t cd, const char* in, std::size_t size, std::string& utf8)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* i = const_cast<char*>(in);
    std::size_t inLeft = size;
    char* o = buffer;
    std::size_t oLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &i, &inLeft, &o, &oLeft);
    const int error = errno;
    utf8.assign(buffer, sizeof buffer - oLeft);
    if (r == static_cast<std::size_t>(-1)) {
        if (error == EINVAL && utf8.empty())
            return Answer::Incomplete;
        return utf8.empty() ? Answer::Refused : Answer::Char;  // a character, then a refusal
    }
    return Answer::Char;
}

// The number of UTF-8 characters in s (s is the converter's output).
std::size_t Characters(const std::string& s)
{
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

}  // namespace

const Cp932Decoder& Cp932Decoder::Get()
{
    static const Cp932Decoder decoder;
    return decoder;
}

Cp932Decoder::Cp932Decoder()
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("the system has no code page 932 converter");
    auto keep = [](Utf8& slot, const std::string& utf8) {
        if (utf8.size() > sizeof slot.bytes)
            throw std::runtime_error("code page 932 character beyond three UTF-8 bytes");
        std::memcpy(slot.bytes, utf8.data(), utf8.size());
        slot.size = static_cast<std::uint8_t>(utf8.size());
    };
    std::string utf8;
    for (int b = 0; b < 256; ++b) {
        const char one = static_cast<char>(b);
        switch (Ask(cd, &one, 1, utf8)) {
        case Answer::Char:
            kind_[b] = Kind::Single;
            keep(single_[b], utf8);
            ascii_[b] = b < 0x80 && utf8.size() == 1 && utf8[0] == one;
            break;
        case Answer::Incomplete:
            if (b < 0x80)
                throw std::runtime_error("code page 932 lead byte below 0x80");
            kind_[b] = Kind::Lead;
            break;
        case Answer::Refused:
            kind_[b] = Kind::Invalid;
            break;
        }
    }
    for (int lead = 0x80; lead < 0x100; ++lead) {
        if (kind_[lead] != Kind::Lead)
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            // A pair is one character taking both bytes; anything else is
            // refused at the lead byte.
            if (Ask(cd, two, 2, utf8) == Answer::Char && Characters(utf8) == 1)
                keep(pair_[(lead - 0x80) * 256 + trail], utf8);
        }
    }
    iconv_close(cd);
}

std::size_t Cp932Decoder::Decode(std::string_view bytes, std::string& out) const
{
    // Written through a pointer into room for the longest outcome (three
    // UTF-8 bytes for every byte), then cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + 3 * bytes.size());
    char* o = out.data() + start;
    std::size_t bad = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    auto put = [&o](const Utf8& c) {
        o[0] = c.bytes[0];
        o[1] = c.bytes[1];
        o[2] = c.bytes[2];
        o += c.size;
    };
    while (i < n) {
        const unsigned char b = p[i];
        if (ascii_[b]) {
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        if (kind_[b] == Kind::Lead && i + 1 < n) {
            const Utf8& c = pair_[(b - 0x80) * 256 + p[i + 1]];
            if (c.size > 0) {
                put(c);
                i += 2;
                continue;
            }
        } else if (kind_[b] == Kind::Single) {
            put(single_[b]);
            ++i;
            continue;
        }
        std::memcpy(o, kReplacement.data(), kReplacement.size());
        o += kReplacement.size();
        ++bad;
        ++i;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return bad;
}

}  // namespace message
