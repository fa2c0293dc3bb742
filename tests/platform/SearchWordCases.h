#pragma once
// Search words and their code page 932 bytes, shared by the tests of the
// UTF-8 encoder (Qt's on Linux, the system's on Windows) and of the QString
// encoder, so all of them are held to the same answers.
#include <string>
#include <vector>

namespace search_word_cases {

struct Encoded {
    const char* utf8;
    std::string bytes;
};

inline const std::vector<Encoded>& EncodableWords()
{
    static const std::vector<Encoded> cases = {
        {"", ""},
        {"Word 42", "Word 42"},                     // ASCII unchanged, no folding here
        {"\\~", "\x5C\x7E"},
        {"表示", "\x95\x5C\x8E\xA6"},
        {"ｱﾝ", "\xB1\xDD"},
        {"①", "\x87\x40"},
        {"ⅰ", "\xFA\x40"},                          // IBM extension
        {"\xE7\xBA\x8A", "\xFA\x5C"},             // U+7E8A: IBM form FA 5C, not NEC-selected ED 40
        {"∵", "\x81\xE6"},
        // The variants input methods give, mapped to their code page 932 twins.
        {"～テスト〜", "\x81\x60\x83\x65\x83\x58\x83\x67\x81\x60"},  // U+FF5E and U+301C
        {"\xE2\x88\x92", "\x81\x7C"},             // MINUS SIGN U+2212
        {"\xE2\x80\x94", "\x81\x5C"},             // EM DASH U+2014
        {"\xE2\x80\x96", "\x81\x61"},             // DOUBLE VERTICAL LINE U+2016
        {"\xC2\xA2\xC2\xA3\xC2\xAC", "\x81\x91\x81\x92\x81\xCA"},  // cent, pound, not
    };
    return cases;
}

// Valid UTF-8 that code page 932 cannot hold.
inline const std::vector<const char*>& UnencodableWords()
{
    static const std::vector<const char*> words = {
        "\xF0\x9F\x98\x80",      // emoji (a surrogate pair in UTF-16)
        "a\xC2\xA5",             // yen sign
        "\xE2\x80\xBE",          // overline
        "\xE4\xB8\x82",          // a kanji outside the table
        "\xEF\xBF\xBD",          // the replacement character itself
        "ok\xE2\x82\xACok",      // euro sign in the middle
        "a\xEF\xBB\xBF",         // a byte order mark after "a"
    };
    return words;
}

inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

}  // namespace search_word_cases
