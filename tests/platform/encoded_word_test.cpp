// RFC 2047 encoded words read from header bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/EncodedWord.h"

namespace {

using namespace platform;

TEST(EncodedWord, ReadsBAndQWordsAndRefusesBrokenOnes)
{
    // Each case gives the header text, the offset handed to Parse, whether a word must be read
    // there, and for read words the charset, the decoded bytes and the end offset.
    const struct {
        std::string text;
        // Parse looks only at this offset: in "x=?UTF-8?B?44GC?=" the word starts at 1, so reading
        // at 0 fails.
        std::size_t at;
        bool ok;
        std::string charset, bytes;
        // One past the closing "?=", e.g. 4 + 16 = 20 for the word after "Re: ".
        std::size_t end;
    } cases[] = {
        {"=?UTF-8?B?44GC?=", 0, true, "UTF-8", "\xe3\x81\x82", 16},
        {"Re: =?utf-8?b?44GC?= x", 4, true, "utf-8", "\xe3\x81\x82", 20},
        {"=?ISO-8859-1?Q?caf=E9_au_lait?=", 0, true, "ISO-8859-1", "caf\xe9 au lait", 31},
        {"=?iso-8859-1?q?a=3d=3Fb?=", 0, true, "iso-8859-1", "a=?b", 25},
        {"=?UTF-8*ja?B?44GC?=", 0, true, "UTF-8", "\xe3\x81\x82", 19},   // language suffix
        {"=?UTF-8?B?44E?=", 0, true, "UTF-8", "\xe3\x81", 15},          // padding left out
        {"=?UTF-8?B?" "?=", 0, true, "UTF-8", "", 12},                  // empty text
        {"=?UTF-8?B?4*GC?=", 0, false, "", "", 0},                      // not base64
        {"=?UTF-8?B?44GCx?=", 0, false, "", "", 0},                     // cut-off group
        {"=?UTF-8?B?4=GC?=", 0, false, "", "", 0},                      // padding inside
        {"=?UTF-8?Q?a=4?=", 0, false, "", "", 0},                       // half a hex pair
        {"=?UTF-8?Q?a=G1?=", 0, false, "", "", 0},
        {"=?UTF-8?X?abc?=", 0, false, "", "", 0},                       // unknown encoding
        {"=?UTF-8?B?44 GC?=", 0, false, "", "", 0},                     // blank inside
        {"=?UTF-8?B?44GC", 0, false, "", "", 0},                        // not closed
        {"=??B?44GC?=", 0, false, "", "", 0},                           // no charset
        {"=?a b?B?44GC?=", 0, false, "", "", 0},
        {"x=?UTF-8?B?44GC?=", 0, false, "", "", 0},                     // no word at 0
    };
    for (const auto& c : cases) {
        const auto w = EncodedWord::Parse(c.text, c.at);
        // ASSERT ends the test at the first case read wrongly, so the checks below never touch an
        // empty result.
        ASSERT_EQ(w.has_value(), c.ok) << c.text;
        if (!w)
            continue;
        // The charset keeps the case the header wrote and drops a "*language" suffix: "UTF-8*ja"
        // gives "UTF-8".
        EXPECT_EQ(w->charset, c.charset) << c.text;
        EXPECT_EQ(w->bytes, c.bytes) << c.text;
        EXPECT_EQ(w->end, c.end) << c.text;
    }
}

}  // namespace
