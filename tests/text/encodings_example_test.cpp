// The example log with encoded subjects and senders and bodies in three
// charsets (examples/becky-encodings.log, written by tools/make_examples.py)
// reads as it should and shows decoded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/LogType.h"
#include "readers/becky.h"
#include "text/Decode.h"
#include "text/HeaderText.h"

namespace {

using namespace mailtext;

// Reads the example log, checks that it is detected as the becky format, loads it and compares
// each of its six mails by position with a row of expected values: the subject decoded as an
// unstructured header, the sender's name, the body's display charset, and one line of the body
// decoded by the display rule, which must also hold no U+FFFD.
TEST(EncodingsExample, ShowsSubjectsSendersAndBodiesDecoded)
{
    const std::string path = std::string(TAVIX_EXAMPLES_DIR) + "/becky-encodings.log";
    ASSERT_EQ(serch_log_type(path.c_str()), becky_log_type);
    becky log;
    ASSERT_TRUE(log.Read(path));
    // Copied into a vector so each mail can be reached by index, in the same order as the rows of
    // want.
    const std::vector<MailLoginfo> mails(log.Mails.begin(), log.Mails.end());
    ASSERT_EQ(mails.size(), 6u);

    const struct {
        std::string subject, sender;
        TextCharset body;
        std::string bodyLine;  // one line of the body
    } want[] = {
        {"会議室の予約について", "山田 太郎", TextCharset::Iso2022Jp, "来週の会議室を予約しました。"},
        {"Re: 会議室の予約について", "田中 花子", TextCharset::Utf8, "了解しました。Café で打ち合わせの後に伺います。"},
        {"【至急】資料の確認", "鈴木 一郎", TextCharset::Cp932, "～以上～"},
        {"Café の予定", "André Dupont", TextCharset::Utf8, "金曜日の Café の予定はいかがですか。"},
        {"=?X-UNKNOWN?B?GyRCJDMbKEI=?= =?UTF-8?B?5Lu2*?= notice", "Taro Yamada/Sales/Example@Example",
         TextCharset::Cp932, ""},
        {"①番の件(続報)", "佐藤 洋子", TextCharset::Iso2022Jp, "番号は変わりません。"},
    };
    // The assertion above fixes the count at six, the number of rows in want, so want[i] stays in
    // range.
    for (std::size_t i = 0; i < mails.size(); ++i) {
        const MailLoginfo& m = mails[i];
        EXPECT_EQ(DecodeUnstructured(m.Subject), want[i].subject) << i;
        EXPECT_EQ(SenderName(m.From), want[i].sender) << i;
        EXPECT_EQ(ClassifyText(m.Body), want[i].body) << i;
        const std::string body = DisplayToUtf8(m.Body);
        if (!want[i].bodyLine.empty()) {
            // The newlines on both sides make the whole line match, not just a piece of a longer
            // line.
            EXPECT_NE(body.find("\n" + want[i].bodyLine + "\n"), std::string::npos) << i;
        }
        EXPECT_EQ(body.find("\uFFFD"), std::string::npos) << i;
    }
}

}  // namespace
