// Unstructured header values and file names as a reader sees them:
// encoded words joined and decoded as lenient readers do, raw bytes by the
// header rule. The fixtures are header values as mailers wrote them.
#include <gtest/gtest.h>

#include <string>

#include "tests/text/TextCases.h"
#include "text/HeaderText.h"

namespace {

using namespace mailtext;
using text_cases::Shown;

TEST(DecodeUnstructured, DecodesEncodedWordsAsMailersMeantThem)
{
    const struct {
        std::string raw;
        std::string shown;
    } cases[] = {
        {" =?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=", "こんにちは"},
        {"Re: =?iso-2022-jp?b?GyRCJDMkcyRLJEEkTxsoQg==?= (2)", "Re: こんにちは (2)"},
        // Adjacent words, folded or not: the blanks between them go.
        {"=?ISO-2022-JP?B?GyRCMnE1RBsoQg==?=\t=?ISO-2022-JP?B?GyRCJE5GfER4GyhC?=", "会議の日程"},
        {"=?ISO-2022-JP?B?GyRCMnE1RBsoQg==?=\r\n =?ISO-2022-JP?B?GyRCJE5GfER4GyhC?=", "会議の日程"},
        // A character split across two words comes out whole.
        {"=?UTF-8?B?5pc=?= =?UTF-8?B?peacrA==?=", "日本"},
        {"=?UTF-8?B?5Lu25Q==?= =?utf-8?B?kI3jg4bjgrnjg4g=?=", "件名テスト"},
        // An ISO-2022-JP word cut inside its JIS run reads on in the next.
        {"=?ISO-2022-JP?B?GyRCRnw=?= =?ISO-2022-JP?B?S1wbKEI=?=", "日本"},
        // Adjacent words in different charsets.
        {"=?UTF-8?B?5Lu25ZCN?= =?ISO-8859-1?Q?caf=E9?=", "件名café"},
        // Blanks between a word and plain text stay; a word against text is a word.
        {"=?UTF-8?Q?a?= b =?UTF-8?Q?c?=", "a b c"},
        {"Re:=?UTF-8?B?5Lu25ZCN?=", "Re:件名"},
        {"[ML:123] =?UTF-8?B?5Lu25ZCN?=", "[ML:123] 件名"},
        // Q: underscores are blanks, =XX a byte, lower-case hex taken.
        {"=?ISO-8859-1?Q?Caf=E9_cr=e8me?=", "Café crème"},
        {"=?UTF-8?q?=E4=BB=B6=E5=90=8D_x?=", "件名 x"},
        // Lenient: extra padding, blanks or a fold inside, 8-bit bytes in Q
        // read by the word's own label.
        {"=?UTF-8?B?5pel5pys==?=", "日本"},
        {"=?UTF-8?B?5pel 5pys?=", "日本"},
        {"=?UTF-8?B?5pel\r\n 5pys?=", "日本"},
        {"=?iso-8859-1?Q?J\xfcrgen?=", "Jürgen"},
        {"=?Shift_JIS?Q?\x93\xfa\x96{?=", "日本"},
        {"=?UTF-8?Q?100=?=", "100="},
        // Japanese charsets as the Windows supersets.
        {"=?Shift_JIS?B?h0CBYA==?=", "①～"},
        {"=?EUC-JP?B?xvzL3Ljs?=", "日本語"},
        {"=?ISO-2022-JP?B?GyRCLSEbKEkxGyhC?=", "①ｱ"},
        // European charsets; UTF-7 and UTF-16 words.
        {"=?windows-1252?Q?=80_5?=", "€ 5"},
        {"=?ISO-8859-15?Q?=A4?=", "€"},
        {"=?windows-1251?B?z/Do4uXy?=", "Привет"},
        {"=?ISO-8859-2?Q?=B1?=", "ą"},
        {"=?UTF-8*ja?B?5Lu25ZCN?=", "件名"},
        {"=?UTF-7?Q?+ZeVnLA-_test?=", "日本 test"},
        {"=?UTF-16?B?//7lZSxn?=", "日本"},
        {"=?UTF-16BE?B?ZeVnLA==?=", "日本"},
        {"=?UTF-16LE?B?5WUsZw==?=", "日本"},
        {"=?UTF-16?B?UgDpAHMAdQBtAOkA?=", "Résumé"},
        {"=?UTF-16?B?ZeU=?= =?UTF-16?B?Zyw=?=", "日本"},
        // Broken words and unknown charsets show as written (RFC 2047, 6.2),
        // and the blank before a following good word stays.
        {"=?UTF-8?B?4*GC?=", "=?UTF-8?B?4*GC?="},
        {"=?UTF-8?B?44GCx?= =?UTF-8?Q?b?=", "=?UTF-8?B?44GCx?= b"},
        {"=?X-UNKNOWN?B?44GC?=", "=?X-UNKNOWN?B?44GC?="},
        {"=?ISO-2022-JPN?B?GyRCJDMkcyRLJEEkTxsoQg==?= x", "=?ISO-2022-JPN?B?GyRCJDMkcyRLJEEkTxsoQg==?= x"},
        {"1 =? 2 ?= 3", "1 =? 2 ?= 3"},
        {"=?UTF-8?B?5Lu25ZCN", "=?UTF-8?B?5Lu25ZCN"},
        // Bytes that do not fit their label: code page 932 named ISO-2022-JP.
        {"=?ISO-2022-JP?B?lVyOpg==?=", "表示"},
        // Raw text around the words in the value's display charset.
        {"\x81y\x8e\x8a\x8b}\x81z =?UTF-8?B?5Lu25ZCN?=", "【至急】 件名"},
        {"\xe4\xbb\xb6 =?ISO-8859-1?Q?caf=E9?=", "件 café"},
        {"\x1b$B;3ED\x1b(B =?UTF-8?Q?x?=", "山田 x"},
        // An "=?" inside a JIS run is no word.
        {"\x1b$B=?UTF8?Q?a?=\x1b(B", "戎孕童壬吹申"},
        {"  folded\r\n\tsubject  ", "folded\tsubject"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUnstructured(c.raw), c.shown) << Shown(c.raw);
}

TEST(DecodeHeaderValue, KeepsTheBlanksAtItsEnds)
{
    EXPECT_EQ(DecodeHeaderValue(" a =?UTF-8?Q?b?= "), " a b ");
    EXPECT_EQ(DecodeHeaderValue("a "), "a ");
    EXPECT_EQ(DecodeHeaderValue("\x95\x5c "), "表 ");
    EXPECT_EQ(DecodeHeaderValue("a\r\n b"), "a b");
    EXPECT_EQ(DecodeUnstructured(" a =?UTF-8?Q?b?= "), "a b");
}

TEST(DecodeUnstructured, RawBytesFollowTheMailsCharsetUnlessItIsJapanese)
{
    const struct {
        std::string raw, mailCharset, shown;
    } cases[] = {
        {"Forma\xe7\xe3o", "iso-8859-1", "Formação"},
        {"Forma\xe7\xe3o", "windows-1252", "Formação"},
        {"\xcf\xf0\xe8\xe2\xe5\xf2", "windows-1251", "Привет"},
        // Valid UTF-8 is UTF-8, JIS is JIS, whatever the mail declares.
        {"Forma\xc3\xa7\xc3\xa3o", "iso-8859-1", "Formação"},
        {"\x1b$B;3ED\x1b(B", "iso-8859-1", "山田"},
        // A Japanese, UTF-8, ASCII, unknown or missing charset: code page 932.
        {"\x8eR\x93\x63", "iso-2022-jp", "山田"},
        {"\x8eR\x93\x63", "shift_jis", "山田"},
        {"\x8eR\x93\x63", "utf-8", "山田"},
        {"\x8eR\x93\x63", "us-ascii", "山田"},
        {"\x8eR\x93\x63", "x-unknown", "山田"},
        {"\x8eR\x93\x63", "", "山田"},
        // A word's bytes that do not fit its label follow the same rule.
        {"=?us-ascii?Q?Forma=E7=E3o?=", "iso-8859-1", "Formação"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUnstructured(c.raw, c.mailCharset), c.shown) << c.mailCharset << " " << Shown(c.raw);
}

TEST(DecodeFileName, KeepsANameFoldedIntoSeveralWordsWhole)
{
    const struct {
        std::string raw, shown;
    } cases[] = {
        // 見積書2026.pdf cut inside its JIS run, the words folded.
        {"\"=?ISO-2022-JP?B?GyRCOCtAUQ==?=\r\n =?ISO-2022-JP?B?PXEbKEIyMDI2LnBkZg==?=\"", "見積書2026.pdf"},
        {"=?ISO-2022-JP?B?GyRCOCtAUQ==?= =?ISO-2022-JP?B?PXEbKEIyMDI2LnBkZg==?=", "見積書2026.pdf"},
        {"\"=?UTF-8?B?6KaL56mN5pu4?=.pdf\"", "見積書.pdf"},
        {"\"\x8c\xa9\x90\xcf\x8f\x91.pdf\"", "見積書.pdf"},        // raw code page 932
        {"\"\x95\x5c.txt\"", "表.txt"},                             // a trail byte 0x5C is no backslash
        {"\"a\\\"b.txt\"", "a\"b.txt"},
        {"report.pdf", "report.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeFileName(c.raw), c.shown) << Shown(c.raw);
    EXPECT_EQ(DecodeFileName("\"Forma\xe7\xe3o.doc\"", "iso-8859-1"), "Formação.doc");
}

}  // namespace
