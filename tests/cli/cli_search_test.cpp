// The search command of tavix-cli: new, AND and OR searches over several
// logs, refused files, and words that cannot be converted.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cli/CliLogText.h"

namespace clitest {
namespace {

// First log: thread 1 "Apple pie" with a reply holding "banana", thread 2
// "Cherry" (a Shift-JIS wave dash in its body), thread 3 "Durian" with
// "APPLE", thread 4 the subject 表示 (0x95 0x5C 0x8E 0xA6).
std::string FirstLog()
{
    return BeckyMail("a1@x", 0, "Apple pie") + BeckyMail("a2@x", 1, "Re: Apple pie", "a1@x", "banana split\n") +
           BeckyMail("b1@x", 2, "Cherry", "", "10\x81\x60" "20\n") + BeckyMail("c1@x", 3, "Durian", "", "APPLE juice\n") +
           BeckyMail("h1@x", 4, "\x95\x5C\x8E\xA6");
}

// Second log: thread 1 "Elder" with "banana", thread 2 "Fig" with "apple".
std::string SecondLog()
{
    return BeckyMail("d1@x", 0, "Elder", "", "banana bread\n") + BeckyMail("e1@x", 1, "Fig", "", "apple\n");
}

class CliSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        first_ = dir_.Put("first.log", FirstLog());
        second_ = dir_.Put("second.log", SecondLog());
    }

    // Runs search with the options, then the two logs.
    CliResult Search(std::vector<std::string> options)
    {
        options.push_back(first_);
        options.push_back(second_);
        options.insert(options.begin(), "search");
        return RunCli(options);
    }

    testutils::TempFolder dir_;
    std::string first_, second_;
};

TEST_F(CliSearch, SequencesOfNewAndOr)
{
    const struct {
        std::vector<std::string> options;
        const char* out;
    } cases[] = {
        {{}, "0 Group HIT\n"},
        {{"--new", "apple"}, "Apple pie\n\tRe: Apple pie\nDurian\nFig\n3 Group HIT\n"},
        {{"--new=APPLE"}, "Apple pie\n\tRe: Apple pie\nDurian\nFig\n3 Group HIT\n"},
        {{"--new", "apple", "--and", "banana"}, "Apple pie\n\tRe: Apple pie\n1 Group HIT\n"},
        {{"--new", "apple", "--and=nothing"}, "0 Group HIT\n"},
        {{"--and", "apple"}, "0 Group HIT\n"},
        {{"--new", "banana", "--or", "cherry"}, "Apple pie\n\tRe: Apple pie\nCherry\nElder\n3 Group HIT\n"},
        {{"--or=durian", "--or", "fig"}, "Durian\nFig\n2 Group HIT\n"},
        {{"--new", "apple", "--new", "cherry"}, "Cherry\n1 Group HIT\n"},
        {{"--new", "banana", "--or", "fig", "--and", "bread"}, "Elder\n1 Group HIT\n"},
        // Matches across the join of Body and Subject ("split\n" + " " + "Re:").
        {{"--new", "split\n Re"}, "Apple pie\n\tRe: Apple pie\n1 Group HIT\n"},
        // Shift-JIS words arrive as UTF-8; the wave dash U+301C and the
        // fullwidth tilde U+FF5E are both code page 932's 0x81 0x60.
        {{"--new", "表示"}, "\x95\x5C\x8E\xA6\n1 Group HIT\n"},
        {{"--new", "\xE3\x80\x9C"}, "Cherry\n1 Group HIT\n"},
        {{"--new", "\xEF\xBD\x9E"}, "Cherry\n1 Group HIT\n"},
        {{"--new", "--", "--"}, "0 Group HIT\n"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& o : c.options)
            shown += "[" + o + "]";
        const CliResult r = Search(c.options);
        EXPECT_EQ(r.exitCode, 0) << shown;
        EXPECT_EQ(r.out, c.out) << shown;
        EXPECT_EQ(r.err, "") << shown;
    }
}

TEST_F(CliSearch, WordThatCannotBeConvertedMatchesNothing)
{
    const std::string apple = "Apple pie\n\tRe: Apple pie\nDurian\nFig\n3 Group HIT\n";
    const char* const unconvertible[] = {
        "\xF0\x9F\x98\x80",  // an emoji: no code page 932 character
        "\xC2\xA5",          // YEN SIGN: not in the table either
        "apple\xFF",         // not valid UTF-8
        "\xE3\x81",          // UTF-8 cut off inside a character
        "\xEF\xBB\xBF",      // U+FEFF alone: not the empty word
        "\xEF\xBB\xBF" "apple",  // nor "apple" after a leading U+FEFF
    };
    for (const char* word : unconvertible) {
        EXPECT_EQ(Search({"--new", word}).out, "0 Group HIT\n") << word;
        EXPECT_EQ(Search({"--new", "apple", "--and", word}).out, "0 Group HIT\n") << word;
        const CliResult orResult = Search({"--new", "apple", "--or", word});
        EXPECT_EQ(orResult.out, apple) << word;
        EXPECT_EQ(orResult.exitCode, 0);
        EXPECT_EQ(orResult.err, "");
    }
}

TEST_F(CliSearch, SamePathTextTwiceIsRefusedOnce)
{
    const CliResult r = RunCli({"search", "--new", "apple", first_, first_, second_});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Apple pie\n\tRe: Apple pie\nDurian\nFig\n3 Group HIT\n");
    EXPECT_NE(r.err.find(first_), std::string::npos);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);

    // Another spelling of the same path names the same file: refused too,
    // so its threads count once.
    const std::string other = dir_.Path().string() + "/./first.log";
    const CliResult twice = RunCli({"search", "--new", "durian", first_, other});
    EXPECT_EQ(twice.exitCode, 0);
    EXPECT_EQ(twice.out, "Durian\n1 Group HIT\n");
    EXPECT_NE(twice.err.find(other), std::string::npos);
    EXPECT_NE(twice.err.find("already open"), std::string::npos);
    EXPECT_EQ(std::count(twice.err.begin(), twice.err.end(), '\n'), 1);
}

TEST_F(CliSearch, RefusedFilesAreReportedAndLeftOut)
{
    const std::string plain = dir_.Put("plain.txt", "no log here\n");
    const std::string missing = dir_.Path().string() + "/missing.log";
    const std::string empty = dir_.Put("empty.log", ".\nFrom:x\n.\n");
    const CliResult r = RunCli({"search", "--new", "apple", plain, first_, missing, empty, second_});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Apple pie\n\tRe: Apple pie\nDurian\nFig\n3 Group HIT\n");
    // One line for each refused file, one for the log without mails.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;
    EXPECT_NE(r.err.find(plain), std::string::npos);
    EXPECT_NE(r.err.find(missing), std::string::npos);
    EXPECT_NE(r.err.find("データがありません\n"), std::string::npos);
}

TEST_F(CliSearch, ResultListsFilesInOpeningOrder)
{
    const CliResult r = RunCli({"search", "--new", "apple", second_, first_});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Fig\nApple pie\n\tRe: Apple pie\nDurian\n3 Group HIT\n");
}

TEST_F(CliSearch, FileNamesAfterDoubleDashMayBeginWithDashes)
{
    dir_.Put("--or", SecondLog());
    const CliResult r = RunCli({"search", "--new=fig", "--", "--or"}, dir_.Path().string());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Fig\n1 Group HIT\n");
}


// --shown: the rule of what the viewer shows for every word of the command,
// on the log of every encoding (tools/make_search_example.py).
TEST(CliSearchShown, EveryWordByTheShownRule)
{
    const std::string log = std::string(TAVIX_EXAMPLES_DIR) + "/becky-search.log";
    const struct {
        std::vector<std::string> options;
        std::string out;
        int exitCode;
    } cases[] = {
        {{"--shown", "--new", "ｼｽﾃﾑ"}, " Notice\n1 Group HIT\n", 0},
        {{"--new", "議事録", "--shown"}, " Notice\n1 Group HIT\n", 0},  // for every word, wherever it stands
        {{"--shown", "--new", "hello", "--and", "営業部", "--or", "納品書"}, " Notice\n Plan\n\t Re: Plan\n2 Group HIT\n", 0},
        {{"--shown", "--new", "改行をまたぐ"}, "0 Group HIT\n", 0},
        {{"--shown", "--new", "\xED\xA0\x80"}, "", 2},             // a lone surrogate: not UTF-8, said so
        {{"--shown", "--new", "caf\xE9"}, "", 2},                   // Latin-1 bytes: not UTF-8
        {{"--new", "caf\xE9"}, "0 Group HIT\n", 0},                 // the byte rule matches nothing
        {{"--shown", "--new", "\xEF\xBB\xBF"}, "", 2},               // normalises to nothing
        {{"--new", "議事録"}, "0 Group HIT\n", 0},                    // the byte rule as before
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"search"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(log);
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << args[2];
        EXPECT_EQ(r.out, c.out) << args[2];
        if (c.exitCode == 2 && args[3] != "\xEF\xBB\xBF") {
            EXPECT_NE(r.err.find("is not UTF-8"), std::string::npos) << r.err;
        }
    }
    const CliResult help = RunCli({"search", "--help"});
    EXPECT_NE(help.out.find("NFKC"), std::string::npos);
}

}  // namespace
}  // namespace clitest
