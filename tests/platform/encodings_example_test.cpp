// The example log with encoded subjects and senders and bodies in three
// charsets (examples/becky-encodings.log, written by tools/make_examples.py)
// reads as it should and shows decoded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QStringList>

#include "platform/qt/MailTextDecoder.h"
#include "readers/LogType.h"
#include "readers/becky.h"

namespace {

using namespace platform;

// Copies the QString's UTF-16 code units into a std::u16string so gtest can compare and print
// them; the length is in units, so a character outside the BMP counts as two.
std::u16string Units(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

TEST(EncodingsExample, ShowsSubjectsSendersAndBodiesDecoded)
{
    const std::string path = std::string(TAVIX_EXAMPLES_DIR) + "/becky-encodings.log";
    // Detection has to pick the Becky type before Read is tried, so a misdetected file fails here
    // and not in the decoding checks.
    ASSERT_EQ(serch_log_type(path.c_str()), becky_log_type);
    becky log;
    ASSERT_TRUE(log.Read(path));
    // Copies the mails into a vector so they can be indexed by position; mail i is checked against
    // want[i], so order matters.
    const std::vector<MailLoginfo> mails(log.Mails.begin(), log.Mails.end());
    // want holds six rows and the loop indexes it by i, so this count must match before the loop
    // runs.
    ASSERT_EQ(mails.size(), 6u);

    const struct {
        std::u16string subject, sender;
        TextCharset body;
        // An empty bodyLine skips the line check for that mail, which then gets only the no-U+FFFD
        // check; the fifth row, with unknown and broken encoded words left as they stand, uses
        // this.
        std::u16string bodyLine;  // one line of the body
    } want[] = {
        {u" 会議室の予約について", u"山田 太郎", TextCharset::Iso2022Jp, u"来週の会議室を予約しました。"},
        {u" Re: 会議室の予約について", u"田中 花子", TextCharset::Utf8, u"了解しました。Café で打ち合わせの後に伺います。"},
        {u" 【至急】資料の確認", u"鈴木 一郎", TextCharset::Cp932, u"～以上～"},
        {u" Café の予定", u"André Dupont", TextCharset::Utf8, u"金曜日の Café の予定はいかがですか。"},
        {u" =?X-UNKNOWN?B?GyRCJDMbKEI=?= =?UTF-8?B?5Lu2*?= notice", u"Taro Yamada/Sales/Example@Example",
         TextCharset::Cp932, u""},
        {u" ①番の件(続報)", u"佐藤 洋子", TextCharset::Iso2022Jp, u"番号は変わりません。"},
    };
    for (std::size_t i = 0; i < mails.size(); ++i) {
        const MailLoginfo& m = mails[i];
        // Expected subjects keep the blank that follows "Subject:" in the log, because
        // DecodeHeader keeps text outside encoded words.
        EXPECT_EQ(Units(DecodeHeader(m.Subject)), want[i].subject) << i;
        EXPECT_EQ(Units(DecodeSender(m.From)), want[i].sender) << i;
        EXPECT_EQ(ClassifyText(m.Body), want[i].body) << i;
        const QStringList lines = DecodeText(m.Body).split(QLatin1Char('\n'));
        if (!want[i].bodyLine.empty()) {
            EXPECT_TRUE(lines.contains(QString::fromStdU16String(want[i].bodyLine))) << i;
        }
        // Checks the whole decoded body, not just the expected line, so a stray undecodable byte
        // anywhere fails the mail.
        EXPECT_FALSE(DecodeText(m.Body).contains(QChar(QChar::ReplacementCharacter))) << i;
    }
}

}  // namespace
