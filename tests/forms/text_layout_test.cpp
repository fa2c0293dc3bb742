// What the text pane shows, without a widget: long lines cut between
// characters, the position of a byte, the marked characters of the search
// words, stepping through their occurrences, and the tab rule that painting
// and hit-testing share.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/MailTextLayout.h"

namespace {

using mailtext::CharWalker;
using mailtext::TextCharset;
using Pos = MailTextLayout::Pos;
using Runs = std::vector<std::pair<int, int>>;

constexpr std::size_t kMax = MailTextLayout::kMaxLineBytes;

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

const std::string kHyoSjis = "\x95\x5C";      // 表, its trail byte a backslash
const std::string kAUtf8 = "\xE3\x81\x82";    // あ
const std::string kHyoUtf8 = "\xE8\xA1\xA8";  // 表
const std::string kJisIn = "\x1B$B";
const std::string kJisOut = "\x1B(B";

TEST(MailTextLayout, LongLinesAreCutBetweenCharactersInEachCharset)
{
    // Each line starts with an odd number of bytes, so a cut at every
    // kMaxLineBytes would land inside a character.
    const struct {
        const char* name;
        std::string bytes;
        TextCharset charset;
        std::size_t firstCut;
        CharWalker::Jis secondShift;
        QString text;
    } cases[] = {
        {"code page 932", "x" + Repeat(kHyoSjis, kMax) + "\nend", TextCharset::Cp932, 1023, CharWalker::Jis::Ascii,
         "x" + QString(kMax, QChar(0x8868)) + "\nend"},
        {"UTF-8", "xy" + Repeat(kAUtf8, 682) + "\nend", TextCharset::Utf8, 1022, CharWalker::Jis::Ascii,
         "xy" + QString(682, QChar(0x3042)) + "\nend"},
        // The shift carries over the cut: the second piece starts in JIS X 0208.
        {"ISO-2022-JP", "xy" + kJisIn + Repeat("\x24\x22", kMax) + kJisOut + "\nend", TextCharset::Iso2022Jp, 1023,
         CharWalker::Jis::X0208, "xy" + QString(kMax, QChar(0x3042)) + "\nend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailTextLayout layout;
        layout.SetBytes(c.bytes);
        EXPECT_EQ(layout.Charset(), c.charset);
        ASSERT_EQ(layout.LineCount(), 4);  // three pieces, then "end"
        EXPECT_EQ(layout.LineStart(1), c.firstCut);
        EXPECT_EQ(layout.LineShift(0), CharWalker::Jis::Ascii);
        EXPECT_EQ(layout.LineShift(1), c.secondShift);
        EXPECT_EQ(layout.LineShift(3), CharWalker::Jis::Ascii);  // after the line feed
        for (int line = 0; line < 3; ++line) {
            EXPECT_LE(layout.LineStart(line + 1) - layout.LineStart(line), kMax);
            EXPECT_FALSE(layout.LineText(line).contains(QChar(QChar::ReplacementCharacter))) << line;
            EXPECT_EQ(layout.EndsWithLineFeed(line), line == 2);
        }
        EXPECT_LE(layout.MaxLineBytes(), kMax);
        EXPECT_EQ(layout.LineText(3), QStringLiteral("end"));
        EXPECT_EQ(layout.Text(), c.text);  // no line break where a line was only cut
    }
}

TEST(MailTextLayout, PositionOfEveryByte)
{
    // "a<tab>表b<CR><LF>あx" in code page 932: the CR stays on its line as a
    // character of its own, the line feed belongs to no line's text.
    MailTextLayout layout;
    layout.SetBytes("a\t" + kHyoSjis + "b\r\n\x82\xA0x");
    ASSERT_EQ(layout.LineCount(), 2);
    EXPECT_EQ(layout.LineText(0), QStringLiteral("a\t表b\r"));
    const struct {
        std::size_t byte;
        bool end;
        Pos pos;
    } cases[] = {
        {0, false, {0, 0}}, {1, false, {0, 1}},  {2, false, {0, 2}}, {3, false, {0, 2}},  // 表's trail byte
        {3, true, {0, 3}},  {4, false, {0, 3}},  {5, false, {0, 4}}, {6, false, {0, 5}},  // the line feed
        {7, false, {1, 0}}, {7, true, {0, 5}},   {8, false, {1, 0}}, {9, true, {1, 1}},
        {9, false, {1, 1}}, {10, true, {1, 2}},  {0, true, {0, 0}},
    };
    for (const auto& c : cases) {
        const Pos pos = layout.PosOfByte(c.byte, c.end);
        EXPECT_TRUE(pos == c.pos) << "byte " << c.byte << (c.end ? " end" : "") << ": " << pos.line << ","
                                  << pos.col;
    }
}

TEST(MailTextLayout, MarkedCharactersOfTheWords)
{
    const struct {
        const char* name;
        bool utf8Text;  // SetText instead of SetBytes
        std::string text;
        std::vector<std::string> words;  // code page 932
        int line;
        Runs runs;
    } cases[] = {
        {"code page 932", false, "x" + kHyoSjis + "y" + kHyoSjis, {kHyoSjis}, 0, {{1, 2}, {3, 4}}},
        // The search's rule: the trail byte of 表 is a backslash too.
        {"backslash in a trail byte", false, "\\x" + kHyoSjis, {"\\"}, 0, {{0, 1}, {2, 3}}},
        {"ASCII folded, two words", false, "ab\nxAB-cd", {"ab", "CD"}, 1, {{1, 3}, {4, 6}}},
        {"no word on the line", false, "ab\nxy", {"ab"}, 1, {}},
        // A UTF-8 text marks the UTF-8 form of a code page 932 word.
        {"UTF-8 text", true, "x" + kHyoUtf8 + "y", {kHyoSjis}, 0, {{1, 2}}},
        {"UTF-8 text, ASCII word", true, kHyoUtf8 + "Ab", {"ab"}, 0, {{1, 3}}},
        {"outside the text", false, "ab", {"ab"}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailTextLayout layout;
        layout.SetWords(c.words);  // before the text: a UTF-8 text converts them then
        if (c.utf8Text)
            layout.SetText(c.text);
        else
            layout.SetBytes(c.text);
        EXPECT_EQ(layout.MarkedRuns(c.line), c.runs);
        if (c.line < layout.LineCount()) {
            std::vector<bool> marked;
            EXPECT_EQ(layout.MarkedLine(c.line, marked), layout.LineText(c.line));
        }
    }
}

// The pane shows stored bytes as the header block, the search by what is
// shown and tavix-cli show read them (the mail-text module): 8-bit bytes
// among ISO-2022-JP text as code page 932, a lead byte before a byte that
// makes no pair as U+FFFD with that byte read on, and a word there is marked.
TEST(MailTextLayout, StoredBytesShowAsEverywhereElse)
{
    MailTextLayout layout;
    layout.SetBytes(kJisIn + "$\"" + kJisOut + " \x82\xA0\n\x85\x40x");
    ASSERT_EQ(layout.LineCount(), 2);
    EXPECT_EQ(layout.Charset(), TextCharset::Iso2022Jp);
    EXPECT_EQ(layout.LineText(0), QStringLiteral("あ あ"));
    MailTextLayout cp932;
    cp932.SetBytes("\x85\x40x");
    EXPECT_EQ(cp932.LineText(0), QStringLiteral("\uFFFD@x"));
    cp932.SetWords(std::vector<std::string>{"@"});
    EXPECT_EQ(cp932.MarkedRuns(0), (Runs{{1, 2}}));
}

TEST(MailTextLayout, MarksFollowTheTextsCharset)
{
    MailTextLayout layout;
    layout.SetText("x" + kHyoUtf8);
    layout.SetWords({kHyoSjis});
    EXPECT_EQ(layout.MarkedRuns(0), (Runs{{1, 2}}));
    layout.SetBytes("x" + kHyoSjis);
    EXPECT_EQ(layout.MarkedRuns(0), (Runs{{1, 2}}));
    layout.SetText("x" + kHyoUtf8);
    EXPECT_EQ(layout.MarkedRuns(0), (Runs{{1, 2}}));
}

TEST(MailTextLayout, NextAndPreviousWrapRound)
{
    using Step = std::optional<std::pair<Pos, Pos>>;
    const std::string longLine = std::string(kMax - 1, '.') + "ab";  // cut between a and b
    const struct {
        const char* name;
        bool utf8Text;
        std::string text;
        std::string word;
        std::string steps;  // N next, P previous
        std::vector<Step> expected;
    } cases[] = {
        {"two lines",
         false,
         "ab\nx ab",
         "ab",
         "NNNPP",
         {{{{0, 0}, {0, 2}}}, {{{1, 2}, {1, 4}}}, {{{0, 0}, {0, 2}}}, {{{1, 2}, {1, 4}}}, {{{0, 0}, {0, 2}}}}},
        {"previous first", false, "ab\nx ab", "ab", "P", {{{{1, 2}, {1, 4}}}}},
        {"UTF-8 text", true, kHyoUtf8 + "x" + kHyoUtf8, kHyoSjis, "NNN",
         {{{{0, 0}, {0, 1}}}, {{{0, 2}, {0, 3}}}, {{{0, 0}, {0, 1}}}}},
        {"across a cut", false, longLine, "ab", "N", {{{{0, int(kMax) - 1}, {1, 1}}}}},
        {"none", false, "ab", "zz", "NP", {std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailTextLayout layout;
        if (c.utf8Text)
            layout.SetText(c.text);
        else
            layout.SetBytes(c.text);
        layout.SetWords({c.word});
        ASSERT_EQ(c.steps.size(), c.expected.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const auto span = c.steps[i] == 'N' ? layout.Next() : layout.Previous();
            ASSERT_EQ(span.has_value(), c.expected[i].has_value()) << "step " << i;
            if (span) {
                EXPECT_TRUE(span->from == c.expected[i]->first && span->to == c.expected[i]->second)
                    << "step " << i << ": " << span->from.line << "," << span->from.col << " - " << span->to.line
                    << "," << span->to.col;
            }
        }
    }
}

TEST(MailTextLayout, NewTextOrWordsStartTheStepsAgain)
{
    MailTextLayout layout;
    layout.SetBytes("ab ab");
    layout.SetWords({"ab"});
    layout.Next();
    EXPECT_EQ(layout.Next()->from.col, 3);
    layout.SetBytes("ab ab");
    EXPECT_EQ(layout.Next()->from.col, 0);
    layout.Next();
    layout.SetWords({"ab"});
    EXPECT_EQ(layout.Next()->from.col, 0);
}

TEST(MailTextLayout, TabsMoveToTheNextStop)
{
    // Every unit 10 wide, so a tab stop every 80.
    const MailTextLayout::Measure measure{[](const QString& text) { return 10.0 * text.size(); },
                                          MailTextLayout::TabWidth(10)};
    const struct {
        QString text;
        std::vector<double> columnX;  // of every column 0 ... size
    } cases[] = {
        {"abc", {0, 10, 20, 30}},
        {"a\tbc\t\td", {0, 10, 80, 90, 100, 160, 240, 250}},
        // A tab right at a stop goes on to the next one.
        {"abcdefgh\tx", {0, 10, 20, 30, 40, 50, 60, 70, 80, 160, 170}},
        {"\t", {0, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const int n = static_cast<int>(c.text.size());
        ASSERT_EQ(c.columnX.size(), static_cast<std::size_t>(n) + 1);
        for (int col = 0; col <= n; ++col)
            EXPECT_EQ(MailTextLayout::ColumnX(c.text, col, measure), c.columnX[static_cast<std::size_t>(col)]) << col;
        EXPECT_EQ(MailTextLayout::Width(c.text, measure), c.columnX.back());
        // The runs painted start where their first column lies.
        for (const MailTextLayout::Run& run : MailTextLayout::TabRuns(c.text, measure))
            EXPECT_EQ(run.x, c.columnX[static_cast<std::size_t>(run.first)]);
        // A click goes to the nearer edge of the unit it falls on.
        for (int col = 0; col < n; ++col) {
            const double a = c.columnX[static_cast<std::size_t>(col)];
            const double b = c.columnX[static_cast<std::size_t>(col) + 1];
            EXPECT_EQ(MailTextLayout::ColumnAt(c.text, a + (b - a) / 4, measure), col);
            EXPECT_EQ(MailTextLayout::ColumnAt(c.text, b - (b - a) / 4, measure), col + 1);
        }
        EXPECT_EQ(MailTextLayout::ColumnAt(c.text, -5, measure), 0);
        EXPECT_EQ(MailTextLayout::ColumnAt(c.text, 1e6, measure), n);
    }
}

}  // namespace

// A mail replaced by another before any word of the shown rule is set: the
// marks of a later shown-rule word are those of the text now shown (the
// search never looks at the text shown before, which is gone).
TEST(MailTextLayout, ShownRuleWordsMarkTheTextNowShown)
{
    MailTextLayout layout;
    layout.SetBytes("stored bytes\n");
    layout.SetText(std::string(200, 'a') + " pos first\n");
    layout.SetText("second POS\n");
    layout.SetWords(std::vector<SearchWord>{{"pos", SearchRule::Shown}});
    EXPECT_EQ(layout.MarkedRuns(0), (Runs{{7, 10}}));
}
