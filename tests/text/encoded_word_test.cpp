// RFC 2047 encoded words read from header bytes, as lenient readers read them.
#include <gtest/gtest.h>

#include <string>

#include "tests/text/TextCases.h"
#include "text/EncodedWord.h"

namespace {

using namespace mailtext;

TEST(EncodedWord, ReadsBAndQWordsLenientlyAndRefusesBrokenOnes)
{
    const struct {
        std::string text;
        std::size_t at;
        bool ok;
        std::string charset, bytes;
        std::size_t end;
    } cases[] = {
        {"=?UTF-8?B?44GC?=", 0, true, "UTF-8", "\xe3\x81\x82", 16},
        {"Re: =?utf-8?b?44GC?= x", 4, true, "utf-8", "\xe3\x81\x82", 20},
        {"=?ISO-8859-1?Q?caf=E9_au_lait?=", 0, true, "ISO-8859-1", "caf\xe9 au lait", 31},
        {"=?iso-8859-1?q?a=3d=3Fb?=", 0, true, "iso-8859-1", "a=?b", 25},
        {"=?UTF-8*ja?B?44GC?=", 0, true, "UTF-8", "\xe3\x81\x82", 19},   // language suffix
        {"=?UTF-8?B?44E?=", 0, true, "UTF-8", "\xe3\x81", 15},          // padding left out
        {"=?UTF-8?B?44E=====?=", 0, true, "UTF-8", "\xe3\x81", 20},     // too much padding
        {"=?UTF-8?B?5pel5pys==?=", 0, true, "UTF-8", "\xe6\x97\xa5\xe6\x9c\xac", 22},
        {"=?UTF-8?B?" "?=", 0, true, "UTF-8", "", 12},                  // empty text
        {"=?UTF-8?B?5pel 5pys?=", 0, true, "UTF-8", "\xe6\x97\xa5\xe6\x9c\xac", 21},   // a blank inside
        {"=?UTF-8?B?5pel\r\n 5pys?=", 0, true, "UTF-8", "\xe6\x97\xa5\xe6\x9c\xac", 23},  // a fold inside
        {"=?UTF-8?Q?a b?=", 0, true, "UTF-8", "a b", 15},
        {"=?iso-8859-1?Q?J\xfcrgen?=", 0, true, "iso-8859-1", "J\xfcrgen", 23},  // 8-bit bytes in Q
        {"=?UTF-8?Q?a=4?=", 0, true, "UTF-8", "a=4", 15},               // "=" without two hex digits
        {"=?UTF-8?Q?a=G1?=", 0, true, "UTF-8", "a=G1", 16},
        {"=?UTF-8?B?4*GC?=", 0, false, "", "", 0},                      // not base64
        {"=?UTF-8?B?44GCx?=", 0, false, "", "", 0},                     // a lone sixth of a group
        {"=?UTF-8?B?4=GC?=", 0, false, "", "", 0},                      // padding inside
        {"=?UTF-8?B?\xe3\x81\x82?=", 0, false, "", "", 0},              // 8-bit bytes in B
        {"=?UTF-8?Q?a\x01?=", 0, false, "", "", 0},                     // a control byte
        {"=?UTF-8?X?abc?=", 0, false, "", "", 0},                       // unknown encoding
        {"=?UTF-8?B?44GC", 0, false, "", "", 0},                        // not closed
        {"=?UTF-8?Q?broken =?UTF-8?Q?x?=", 0, false, "", "", 0},        // a "?" that is no "?="
        {"=?UTF-8?Q?broken =?UTF-8?Q?x?=", 17, true, "UTF-8", "x", 30},
        {"=??B?44GC?=", 0, false, "", "", 0},                           // no charset
        {"=?a b?B?44GC?=", 0, false, "", "", 0},
        {"x=?UTF-8?B?44GC?=", 0, false, "", "", 0},                     // no word at 0
    };
    for (const auto& c : cases) {
        const auto w = EncodedWord::Parse(c.text, c.at);
        ASSERT_EQ(w.has_value(), c.ok) << text_cases::Shown(c.text);
        if (!w)
            continue;
        EXPECT_EQ(w->charset, c.charset) << c.text;
        EXPECT_EQ(w->bytes, c.bytes) << c.text;
        EXPECT_EQ(w->end, c.end) << c.text;
    }
}

}  // namespace
