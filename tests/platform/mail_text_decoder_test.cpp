// Mail texts decoded for display: encoded words in subjects and senders,
// and bodies in their display charset.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/qt/MailTextDecoder.h"

namespace {

using namespace platform;

std::u16string Units(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

TEST(DecodeHeader, DecodesEncodedWordsAndLeavesBrokenOnesAsTheyStand)
{
    const struct {
        std::string bytes;
        std::u16string shown;
    } cases[] = {
        // Subjects as a Becky log keeps them: the blank after "Subject:" first.
        {" =?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=", u" こんにちは"},
        {"Re: =?iso-2022-jp?b?GyRCJDMkcyRLJEEkTxsoQg==?= (2)", u"Re: こんにちは (2)"},
        // Adjacent words, as a folded header leaves them after unfolding:
        // the blanks between them go.
        {"=?ISO-2022-JP?B?GyRCMnE1RBsoQg==?=\t=?ISO-2022-JP?B?GyRCJE5GfER4GyhC?=", u"会議の日程"},
        {"=?ISO-2022-JP?B?GyRCMnE1RBsoQg==?=  \t =?ISO-2022-JP?B?GyRCJE5GfER4GyhC?=", u"会議の日程"},
        // A UTF-8 character split across two words still shows whole.
        {"=?UTF-8?B?5Lu25Q==?= =?UTF-8?B?kI3jg4bjgrnjg4g=?=", u"件名テスト"},
        // Adjacent words in different charsets.
        {"=?UTF-8?B?5Lu25ZCN?= =?ISO-8859-1?Q?caf=E9?=", u"件名café"},
        // Blanks between a word and plain text stay.
        {"=?UTF-8?Q?a?= b =?UTF-8?Q?c?=", u"a b c"},
        {"[ML:123] =?UTF-8?B?5Lu25ZCN?=", u"[ML:123] 件名"},
        // Q: underscores are blanks, =XX is a byte, lower-case hex taken.
        {"=?ISO-8859-1?Q?Caf=E9_cr=e8me?=", u"Café crème"},
        {"=?UTF-8?q?=E4=BB=B6=E5=90=8D_x?=", u"件名 x"},
        // Japanese charsets: code page 932 extensions under Shift_JIS, EUC-JP,
        // half-width katakana and NEC characters in ISO-2022-JP.
        {"=?Shift_JIS?B?h0CBYA==?=", u"①～"},
        {"=?EUC-JP?B?xvzL3Ljs?=", u"日本語"},
        {"=?ISO-2022-JP?B?GyRCLSEbKEkxGyhC?=", u"①ｱ"},
        // European charsets.
        {"=?windows-1252?Q?=80_5?=", u"€ 5"},
        {"=?ISO-8859-15?Q?=A4?=", u"€"},
        {"=?windows-1251?B?z/Do4uXy?=", u"Привет"},
        {"=?ISO-8859-2?Q?=B1?=", u"ą"},
        {"=?UTF-8*ja?B?5Lu25ZCN?=", u"件名"},  // language suffix
        // Broken words and unknown charsets show as they stand, and the
        // blank before a following good word stays.
        {"=?UTF-8?B?4*GC?=", u"=?UTF-8?B?4*GC?="},
        {"=?UTF-8?B?44GCx?= =?UTF-8?Q?b?=", u"=?UTF-8?B?44GCx?= b"},
        {"=?X-UNKNOWN?B?44GC?=", u"=?X-UNKNOWN?B?44GC?="},
        {"=?ISO-2022-JPN?B?GyRCJDMkcyRLJEEkTxsoQg==?= x", u"=?ISO-2022-JPN?B?GyRCJDMkcyRLJEEkTxsoQg==?= x"},
        {"=?UTF-8?Q?a=4?=", u"=?UTF-8?Q?a=4?="},
        {"1 =? 2 ?= 3", u"1 =? 2 ?= 3"},
        {"=?UTF-8?B?5Lu25ZCN", u"=?UTF-8?B?5Lu25ZCN"},
        // Code page 932 bytes named ISO-2022-JP show as code page 932.
        {"=?ISO-2022-JP?B?lVyOpg==?=", u"表示"},
        // Text around the words in the value's own display charset.
        {"\x81y\x8e\x8a\x8b}\x81z =?UTF-8?B?5Lu25ZCN?=", u"【至急】 件名"},
        {"\xe4\xbb\xb6 =?ISO-8859-1?Q?caf=E9?=", u"件 café"},
        {"\x1b$B;3ED\x1b(B =?UTF-8?Q?x?=", u"山田 x"},
        {"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Units(platform::DecodeHeader(c.bytes)), c.shown) << c.bytes;
}

TEST(DecodeSender, ShowsTheDecodedName)
{
    const struct {
        std::string from;
        std::u16string shown;
    } cases[] = {
        {" \"=?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?=\" <yamada@example.co.jp>", u"山田 太郎"},
        {"=?UTF-8?B?5bGx55Sw?= <yamada@example.co.jp>", u"山田"},
        {"andre@example.fr (=?ISO-8859-1?Q?Andr=E9?=)", u"André"},
        {"\"\x8eR\x93\x63 \x91\xbe\x98Y\" <yamada@example.co.jp>", u"山田 太郎"},
        {"\x1b$B;3ED\x1b(B <yamada@example.co.jp>", u"山田"},
        {"<yamada@example.co.jp>", u"yamada@example.co.jp"},
        {"Taro Yamada/Sales/Example@Example", u"Taro Yamada/Sales/Example@Example"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Units(platform::DecodeSender(c.from)), c.shown) << c.from;
}

TEST(DecodeText, ShowsABodyInItsDisplayCharset)
{
    using platform::DecodeText;
    // ISO-2022-JP, two lines; each line starts in ASCII.
    const std::string jis = "\x1b$BK\\J8$G$9\x1b(B\n\x1b$BFs9TL\\\x1b(B\n";
    EXPECT_EQ(Units(DecodeText(jis)), u"本文です\n二行目\n");
    // A line that forgets its ESC ( B does not carry JIS into the next.
    EXPECT_EQ(Units(DecodeText("\x1b$B$\"\n$\"")), u"あ\n$\"");
    // A piece cut from the middle of a double-byte run, with its shift.
    EXPECT_EQ(Units(DecodeText("$K$A\x1b(Bx", TextCharset::Iso2022Jp, CharWalker::Jis::X0208)), u"にちx");
    EXPECT_EQ(Units(DecodeText("1", TextCharset::Iso2022Jp, CharWalker::Jis::Katakana)), u"ｱ");
    // UTF-8 and code page 932.
    EXPECT_EQ(Units(DecodeText("\xe6\x9c\xac\xe6\x96\x87\n")), u"本文\n");
    EXPECT_EQ(Units(DecodeText("\x96{\x95\xb6\n")), u"本文\n");
    // Cut-off characters at the end show as U+FFFD in every charset.
    EXPECT_EQ(Units(DecodeText("a\xe6\x9c", TextCharset::Utf8)), u"a\uFFFD\uFFFD");
    EXPECT_EQ(Units(DecodeText("a\x96", TextCharset::Cp932)), u"a\uFFFD");
    EXPECT_EQ(Units(DecodeText("\x1b$B$\"$", TextCharset::Iso2022Jp)), u"あ\uFFFD");
    // A stray escape sequence in ISO-2022-JP text shows, it is not lost.
    EXPECT_EQ(Units(DecodeText("\x1b$B$\"\x1b(B \x1b[0m")), u"あ \uFFFD[0m");
    // A half-width katakana pair that happens to be UTF-8 (ﾃｽ: C3 BD)
    // cannot be told from it and shows as UTF-8; one more katakana makes
    // it code page 932 again.
    EXPECT_EQ(Units(DecodeText("\xc3\xbd")), u"ý");
    EXPECT_EQ(Units(DecodeText("\xc3\xbd\xc4")), u"ﾃｽﾄ");
}

TEST(DecodeCharset, KnowsTheCharsetsMailUses)
{
    for (const char* name : {"ISO-2022-JP", "iso-2022-jp", "Shift_JIS", "shift-jis", "CP932", "Windows-31J", "EUC-JP",
                             "UTF-8", "utf8", "ISO-8859-1", "ISO-8859-2", "ISO-8859-15", "windows-1252",
                             "windows-1250", "windows-1258", "US-ASCII", "KOI8-R", "GB2312", "Big5", "EUC-KR"})
        EXPECT_TRUE(platform::DecodeCharset("a", name).has_value()) << name;
    for (const char* name : {"", "X-UNKNOWN", "ISO-2022-JPN", "unknown-8bit"})
        EXPECT_FALSE(platform::DecodeCharset("a", name).has_value()) << name;
}

}  // namespace

namespace {

using namespace platform;

TEST(DecodeTextWithBytes, ShowsTheSameTextAndWhereEachCharacterComesFrom)
{
    const struct {
        std::string bytes;
        TextCharset charset;
    } inputs[] = {
        {"plain ASCII \\ ~ line\n", TextCharset::Cp932},
        {"\x95\x5c\x8e\xa6 \xb1\xdd \x87\x40\x81\x60 a\x82", TextCharset::Cp932},
        {"\x80 a\xa0 b\xfd\xfe\xff \x82\x7f x\x85\x40", TextCharset::Cp932},
        {"caf\xc3\xa9 \xf0\x9f\x93\xa7 \xe6\x9c\xac\xe6\x96\x87 a\xe6\x9c", TextCharset::Utf8},
        {"\xef\xbb\xbfx\xc3", TextCharset::Utf8},
        {"\x1b$BK\\J8$G$9\x1b(B ok\n\x1b$BFs\x1b(B", TextCharset::Iso2022Jp},
        {"\x1b$B$\"\n$\" \x1b(J\\~\x1b(I12\x1b(B \x1b[0m \x1b$B$\"$", TextCharset::Iso2022Jp},
        {"\x1b$(D\"/\x1b(B", TextCharset::Iso2022Jp},
    };
    for (const auto& in : inputs) {
        const DecodedText d = DecodeTextWithBytes(in.bytes, in.charset);
        EXPECT_EQ(Units(d.text), Units(DecodeText(in.bytes, in.charset))) << in.bytes;
        ASSERT_EQ(d.byteBegin.size(), static_cast<std::size_t>(d.text.size()));
        ASSERT_EQ(d.byteEnd.size(), static_cast<std::size_t>(d.text.size()));
        for (std::size_t k = 0; k < d.byteBegin.size(); ++k) {
            EXPECT_LT(d.byteBegin[k], d.byteEnd[k]);
            EXPECT_LE(d.byteEnd[k], in.bytes.size());
            // In order; two units share a range only as the halves of one character.
            if (k > 0 && d.byteBegin[k] != d.byteBegin[k - 1]) {
                EXPECT_GE(d.byteBegin[k], d.byteEnd[k - 1]);
            }
        }
    }

    // Where: あ (ESC $ B then $") is bytes 3..5; the escapes belong to nothing.
    const DecodedText jis = DecodeTextWithBytes("x\x1b$B$\"\x1b(By", TextCharset::Iso2022Jp);
    EXPECT_EQ(Units(jis.text), u"xあy");
    EXPECT_EQ(jis.byteBegin, (std::vector<std::uint32_t>{0, 4, 9}));
    EXPECT_EQ(jis.byteEnd, (std::vector<std::uint32_t>{1, 6, 10}));
    // A character outside the BMP: both of its UTF-16 units share its bytes.
    const DecodedText utf8 = DecodeTextWithBytes("a\xf0\x9f\x93\xa7", TextCharset::Utf8);
    EXPECT_EQ(utf8.byteBegin, (std::vector<std::uint32_t>{0, 1, 1}));
    EXPECT_EQ(utf8.byteEnd, (std::vector<std::uint32_t>{1, 5, 5}));
    // A piece that starts inside a JIS run.
    const DecodedText piece = DecodeTextWithBytes("$K$A", TextCharset::Iso2022Jp, CharWalker::Jis::X0208);
    EXPECT_EQ(Units(piece.text), u"にち");
    EXPECT_EQ(piece.byteBegin, (std::vector<std::uint32_t>{0, 2}));
}

// Random lines of the bytes that matter (escapes, lead bytes, quotes, cut
// characters): the same text as DecodeText in code page 932 and UTF-8. In
// ISO-2022-JP the text is the same but for how many U+FFFD stand for a
// malformed double-byte run; a line with 8-bit bytes in it is garbage in
// that charset and not compared.
TEST(DecodeTextWithBytes, AgreesWithDecodeTextOnRandomLines)
{
    const std::string pieces[] = {"\x1b$B", "\x1b(B", "\x1b(J", "\x1b(I", "\x1b$(D", "\x1b$@", "\x1b", "$", "\"", "!",
                                  "~", " ", "\n", "a", "\\", "\x7f", "\x1a", "\x82", "\xa0", "\x81", "\x40", "\xe3",
                                  "\x81\x82", "\xc3", "\xbd", "\xff", "\x80", "\xf0\x9f\x93\xa7", "\xe0", "\xfc",
                                  std::string(1, '\0')};
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        bool eightBit = false;
        for (int k = static_cast<int>(random() % 12); k > 0; --k) {
            const std::string& p = pieces[random() % std::size(pieces)];
            line += p;
            for (const char c : p)
                eightBit = eightBit || static_cast<unsigned char>(c) >= 0x80;
        }
        for (const TextCharset cs : {TextCharset::Cp932, TextCharset::Utf8, TextCharset::Iso2022Jp}) {
            QString byUnit = DecodeTextWithBytes(line, cs).text;
            QString whole = DecodeText(line, cs);
            if (cs == TextCharset::Iso2022Jp) {
                if (eightBit)
                    continue;
                byUnit.remove(QChar(QChar::ReplacementCharacter));
                whole.remove(QChar(QChar::ReplacementCharacter));
            }
            ASSERT_EQ(Units(byUnit), Units(whole)) << static_cast<int>(cs) << " " << line;
        }
    }
}

}  // namespace
