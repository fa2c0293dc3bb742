// The search by what the viewer shows: the compared form (NFKC with full
// case folding), the occurrences marked in a text, and the rule through the
// open logs over a log of mails in every encoding and place a word stands
// in (examples/becky-search.log, written by tools/make_search_example.py).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "search/ShownMarks.h"
#include "search/ShownStore.h"
#include "search/ShownText.h"
#include "readers/becky.h"
#include "session/OpenLogs.h"
#include "tests/Utils/BeckyLogText.h"
#include "tests/Utils/TempFolder.h"

using search::ShownForm;
using search::ShownWord;
using search::ShownWordOf;

namespace {

const std::string kLog = std::string(TAVIX_EXAMPLES_DIR) + "/becky-search.log";

// The Message-Ids of the hit mails (ids name what a mail holds).
std::set<std::string> HitIds(const session::OpenLogs& logs)
{
    std::set<std::string> ids;
    for (const MailLoginfo* mail : logs.Hits().Mails)
        ids.insert(std::string(mail->MessageId));
    return ids;
}

session::SearchQuery Shown(const std::string& word, SearchMode mode = SearchMode::New)
{
    return {mode, SearchRule::Shown, word, std::nullopt};
}

struct Opened {
    session::OpenLogs logs;
    Opened()
    {
        EXPECT_EQ(logs.Open(kLog), session::OpenResult::Opened);
        EXPECT_TRUE(logs.Load(0));
        logs.Tick(0, true);
    }
};

}  // namespace

TEST(ShownForm, VariantsCompareEqual)
{
    struct Case {
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"ＰＯＳ", "pos"},          {"ｼｽﾃﾑ", "システム"}, {"Ä", "ä"},   {"GRÜSSE", "grüße"},
        {"ｶﾞｲﾄﾞ", "ガイド"},        {"①", "1"},          {"㈱", "(株)"}, {"Ａｂｃ１２３", "abc123"},
        {"\u3000", " "},             {"K", "k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownForm(c.a), ShownForm(c.b)) << c.a << " / " << c.b;
    EXPECT_NE(ShownForm("システム"), ShownForm("シスデム"));
    EXPECT_EQ(ShownForm("a\nB"), "a\nb");  // a line feed stays
}

TEST(ShownForm, BadWordsGiveClearAnswers)
{
    struct Case {
        std::string word;
        ShownWord::Kind kind;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF", ShownWord::Kind::Empty},        // U+FEFF alone
        {"\xEF\xBB\xBF\xEF\xBB\xBF", ShownWord::Kind::Empty},
        {"\xCC\x81", ShownWord::Kind::Word},             // a combining mark alone stays a mark
        {"\xED\xA0\x80", ShownWord::Kind::Invalid},      // a lone surrogate in UTF-8 form
        {"\xFF" "abc", ShownWord::Kind::Invalid},
        {"a\nb", ShownWord::Kind::LineBreak},
        {"   ", ShownWord::Kind::Word},
        {std::string(10000, 'x'), ShownWord::Kind::Word},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownWordOf(c.word).kind, c.kind) << c.word.substr(0, 20);
}

TEST(ShownMarks, OccurrencesCoverTheShownCharactersWithinLines)
{
    // Byte offsets in the UTF-8 text: "ｼｽﾃﾑ" is 12 bytes, "ＰＯＳ" 9.
    const std::string text = "xｼｽﾃﾑy\nＰＯＳ pos\nｶﾞｲﾄﾞ\nsys\ntem";
    struct Case {
        std::string word;
        std::vector<search::ShownSpan> spans;
    };
    const std::vector<Case> cases = {
        {"システム", {{1, 13}}},
        {"POS", {{15, 24}, {25, 28}}},
        {"ガイド", {{29, 44}}},          // ｶﾞ is two characters composing to one
        {"イ", {{35, 38}}},
        {"system", {}},                  // across a line break: not found
        {"absent", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search::FindShown(text, ShownForm(c.word)), c.spans) << c.word;

    search::ShownMarks marks;
    marks.SetText(text);
    marks.SetWords({"pos", "シス"});
    ASSERT_EQ(marks.All().size(), 3u);
    // F3 order, wrapping round.
    auto first = marks.Next(std::nullopt);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->start, 1u);
    auto second = marks.Next(first);
    EXPECT_EQ(second->start, 15u);
    EXPECT_EQ(marks.Previous(first)->start, 25u);
    EXPECT_EQ(marks.Next(marks.Next(second))->start, 1u);
    EXPECT_EQ(marks.Occurrences(14, 20).size(), 1u);
}

// Each encoding and place of the fixture log, the variants, words found
// nowhere, words no line break bridges, and bad words: which mails' threads
// a new search hits.
TEST(ShownSearch, FindsWordsInEveryEncodingAndPlace)
{
    Opened f;
    struct Case {
        std::string word;
        std::set<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"議事録", {"jis-body@example.jp"}},                 // ISO-2022-JP body
        {"システム更新", {"base64-body@example.jp"}},        // base64 UTF-8, half-width in the mail
        {"pos端末", {"base64-body@example.jp"}},             // full-width letters in the mail
        {"ÄPFEL", {"qp-body@example.jp"}},                   // quoted-printable Latin-1
        {"GRÜSSE", {"qp-body@example.jp"}},                  // ß folds to ss
        {"経費精算", {"euc-body@example.jp"}},               // EUC-JP
        {"四半期報告", {"encoded-subject@example.jp"}},      // RFC 2047 subject
        {"佐藤 花子", {"sender@example.jp"}},                // sender name
        {"HANAKO.SATO@example.jp", {"sender@example.jp"}},   // sender address
        {"営業部", {"to-cc@example.jp"}},                    // To name
        {"kaikei@", {"to-cc@example.jp"}},                   // Cc address
        {"見積書.XLSX", {"attachment@example.jp"}},          // attachment name (RFC 2231)
        {"懇親会のお知らせ", {"html-only@example.jp"}},      // HTML-only, across its tags
        {"またぐ言葉", {"line-break@example.jp"}},
        {"改行をまたぐ", {}},                                // not across a line break
        {"を\nまた", {}},                                    // a word holding one finds nothing
        {"納品書", {"thread-top@example.jp", "thread-reply@example.jp"}},  // the whole thread
        {"存在しない語", {}},
        {"  ", {}},
        {std::string(10000, 'a'), {}},
        {"\xEF\xBB\xBF", {}},
        {"\xED\xA0\x80", {}},
    };
    for (const Case& c : cases) {
        f.logs.Search(Shown(c.word));
        EXPECT_EQ(HitIds(f.logs), c.ids) << c.word.substr(0, 40);
    }
}

TEST(ShownSearch, AndOrBuildOnTheHitsAndWordsFollowTheRule)
{
    Opened f;
    f.logs.Search(Shown("HELLO"));
    EXPECT_EQ(HitIds(f.logs), (std::set<std::string>{"sender@example.jp", "to-cc@example.jp"}));
    f.logs.Search(Shown("営業部", SearchMode::And));
    EXPECT_EQ(HitIds(f.logs), (std::set<std::string>{"to-cc@example.jp"}));
    f.logs.Search(Shown("議事録", SearchMode::Or));
    EXPECT_EQ(HitIds(f.logs), (std::set<std::string>{"to-cc@example.jp", "jis-body@example.jp"}));
    f.logs.Search(Shown("\xEF\xBB\xBF", SearchMode::Or));  // finds nothing, adds nothing, marks nothing
    EXPECT_EQ(HitIds(f.logs).size(), 2u);
    const std::vector<SearchWord> expected = {{"HELLO", SearchRule::Shown},
                                              {"営業部", SearchRule::Shown},
                                              {"議事録", SearchRule::Shown}};
    EXPECT_EQ(f.logs[0].Words.Entries(), expected);
    f.logs.Search(Shown("存在しない語", SearchMode::And));
    EXPECT_TRUE(HitIds(f.logs).empty());
}

TEST(ShownSearch, TheByteRuleStaysAsItWas)
{
    Opened f;
    // Neither the ISO-2022-JP body nor the base64 one holds the code page
    // 932 bytes of its word.
    const std::string jisWord = "\x8B\x63\x8E\x96\x98\x5E";  // 議事録
    const std::string halfWidth = "\xBC\xBD\xC3\xD1";         // ｼｽﾃﾑ
    for (const std::string& word : {jisWord, halfWidth}) {
        f.logs.Search(word, SerchNew);
        EXPECT_TRUE(HitIds(f.logs).empty()) << word;
    }
    f.logs.Search(std::string("INFO@example.jp"), SerchNew);  // ASCII folded, every sender
    EXPECT_EQ(HitIds(f.logs).size(), 11u);
    EXPECT_EQ(f.logs[0].Shown, nullptr);  // the byte rule makes no store
}

TEST(ShownSearch, TheStoreIsMadeOnceAndGoesWithTheLog)
{
    Opened f;
    f.logs.Search(Shown("議事録"));
    ASSERT_NE(f.logs[0].Shown, nullptr);
    const std::weak_ptr<const search::ShownStore> store = f.logs[0].Shown;
    EXPECT_EQ(store.lock()->MailCount(), f.logs[0].Log->Mails.size());
    f.logs.Search(Shown("経費精算", SearchMode::Or));
    EXPECT_EQ(f.logs[0].Shown, store.lock());  // reused
    // Its text is the compared text and little more.
    EXPECT_LE(store.lock()->Bytes(), store.lock()->TextBytes() * 12 / 10 + 64 * store.lock()->MailCount());
    f.logs.Close(0);
    EXPECT_TRUE(store.expired());
}

TEST(ShownSearch, ProgressCountsTheStoreAndACancelKeepsEverything)
{
    Opened f;
    f.logs.Search(Shown("議事録"));
    f.logs[0].Shown.reset();  // as a fresh log would be
    const std::set<int> hitsBefore = f.logs[0].Log->Hits;

    WorkProgress cancelled;
    cancelled.Cancel();
    EXPECT_THROW(f.logs.Search(Shown("経費精算"), &cancelled), WorkCancelled);
    EXPECT_EQ(f.logs[0].Shown, nullptr);
    EXPECT_EQ(f.logs[0].Log->Hits, hitsBefore);

    WorkProgress progress;
    f.logs.Search(Shown("経費精算"), &progress);
    EXPECT_EQ(progress.Step(), 1);  // the store, then the search: two steps
    EXPECT_NE(f.logs[0].Shown, nullptr);
    EXPECT_EQ(HitIds(f.logs), (std::set<std::string>{"euc-body@example.jp"}));
}

// A log of several blocks: built on two threads the store is the one built
// on one, mail for mail, and so are the hits; a cancel during the build
// stops both threads and throws.
TEST(ShownStore, TwoThreadsBuildWhatOneBuilds)
{
    testutils::TempFolder folder;
    const std::string path = folder.File("many.log");
    {
        std::ofstream out(path, std::ios::binary);
        const std::size_t mails = 3 * search::ShownStore::kBlockMails + 17;
        for (std::size_t i = 0; i < mails; ++i) {
            const std::string id = "<" + std::to_string(i) + "@x>";
            const std::string parent = i % 3 ? "<" + std::to_string(i - 1) + "@x>" : "";
            // Every fifth mail in base64 (through GMime), the others plain.
            const std::string body = i % 5 ? "word" + std::to_string(i) + " \xFB\xFC\n" : "5pel5pys6Kqe\n";
            std::string mail = testutils::BeckyMail(static_cast<long>(i), id, parent, "Mail " + std::to_string(i),
                                                    body);
            if (i % 5 == 0)
                mail.insert(0, "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n");
            out << mail;
        }
    }
    becky log;
    ASSERT_TRUE(log.Read(path));
    ASSERT_GT(log.Mails.size(), 3 * search::ShownStore::kBlockMails);
    const auto one = search::ShownStore::Build(path, log, true, NoProgress(), 1);
    const auto two = search::ShownStore::Build(path, log, true, NoProgress(), 2);
    ASSERT_EQ(two->MailCount(), log.Mails.size());
    for (std::size_t i = 0; i < log.Mails.size(); ++i)
        ASSERT_EQ(two->Mail(i), one->Mail(i)) << "mail " << i;
    EXPECT_EQ(two->Mail(7), "mail 7\nuser@example.com\nword7 \xE9\xAB\x99\n\n") << "subject, sender, text";
    EXPECT_EQ(two->Mail(10), "mail 10\nuser@example.com\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n\n");
    for (const char* word : {"word12288", "mail 1", "\xE9\xAB\x99", "\xE6\x97\xA5\xE6\x9C\xAC"})
        EXPECT_EQ(two->Hits(word, SearchMode::New, {}), one->Hits(word, SearchMode::New, {})) << word;
    EXPECT_FALSE(two->Hits("word12288", SearchMode::New, {}).empty());

    WorkProgress cancelled;
    cancelled.Cancel();
    EXPECT_THROW(search::ShownStore::Build(path, log, true, cancelled, 2), WorkCancelled);
}

// A reload works the hits of the log's searches out again, by the shown rule
// too: a thread an appended mail joins, or starts, is hit when the word is
// shown in it; the store of shown text goes with the old mails. The same as
// a fresh load searched the same way.
TEST(ShownSearch, ReloadRedoesTheHits)
{
    testutils::TempFolder folder("tavix-shown-reload");
    using testutils::BeckyMail;
    const std::string path =
        folder.Put("log.log", BeckyMail(1, "a", "", "one", "nothing here\n") + BeckyMail(2, "b", "a", "two", "ＡＰＰＬＥ\n") +
                                  BeckyMail(3, "c", "", "three", "plain\n") + BeckyMail(4, "d", "", "four", "plain\n"));
    const std::vector<session::SearchQuery> searches = {Shown("apple"), Shown("plain", SearchMode::Or),
                                                        Shown("Ａpple", SearchMode::And)};
    session::OpenLogs logs;
    ASSERT_EQ(logs.Open(path), session::OpenResult::Opened);
    ASSERT_TRUE(logs.Load(0));
    logs.Tick(0, true);
    for (const session::SearchQuery& q : searches)
        logs.Search(q);
    EXPECT_EQ(HitIds(logs), (std::set<std::string>{"a", "b"}));
    ASSERT_TRUE(logs[0].Shown);
    // c gains a reply with the word, a new thread has it, d stays plain.
    std::ofstream(path, std::ios::binary | std::ios::app)
        << BeckyMail(5, "e", "c", "five", "an Apple\n") + BeckyMail(6, "f", "", "six", "APPLE pie\n");
    const session::ReloadResult r = logs.Reload(0);
    EXPECT_EQ(r.kind, session::ReloadKind::TailRead);
    EXPECT_TRUE(r.hitsRedone);
    EXPECT_FALSE(logs[0].Shown);
    session::OpenLogs fresh;
    ASSERT_EQ(fresh.Open(path), session::OpenResult::Opened);
    fresh.Tick(0, true);
    for (const session::SearchQuery& q : searches)
        fresh.Search(q);
    EXPECT_EQ(HitIds(logs), HitIds(fresh));
    EXPECT_EQ(HitIds(logs), (std::set<std::string>{"a", "b", "c", "e", "f"}));
}
