// Where a search word stands in one field of a mail, found by the search's
// own matcher (ASCII letters folded, bytes of the code page 932 form).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/WordMatcher.h"

namespace {

using Occ = WordMatcher::Occurrence;

std::vector<Occ> Find(std::string word, std::string_view text)
{
    WordMatcher m;
    m.SetWord(word.data());
    return m.Occurrences(text);
}

TEST(WordMatcherOccurrences, ListsEveryOccurrenceInOneField)
{
    const struct {
        std::string word, text;
        std::vector<Occ> want;
    } cases[] = {
        {"abc", "xABCyabcAbC", {{1, 4}, {5, 8}, {8, 11}}},
        {"aa", "aaa", {{0, 2}, {1, 3}}},                       // overlapping
        {"abc", "ab", {}},
        {"", "anything", {}},                                   // nothing to show
        {"\x82\xa0", "x\x82\xa0\x82\xa0", {{1, 3}, {3, 5}}},    // あ twice
        // Trail bytes 0x41..0x5A fold too: ア (83 41) and ャ (83 61) are one.
        {"\x83\x41", "\x83\x61", {{0, 2}}},
        // A match may start inside a double-byte character, as the search's.
        {"\xa0\x82", "\x82\xa0\x82\xa0", {{1, 3}}},
        // Bytes outside A-Z never fold: [ and { differ.
        {"[", "{", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.word, c.text), c.want) << c.word << " in " << c.text;
}

TEST(WordMatcherOccurrences, AgreesWithMatchOnLongTexts)
{
    // Long enough for the vector paths; hits at the edges of their blocks.
    std::string text(5000, 'x');
    const std::vector<std::size_t> at = {0, 26, 32, 58, 64, 100, 2047, 4994};
    for (const std::size_t a : at)
        text.replace(a, 6, a % 2 ? "NEEDLE" : "needle");
    std::string word = "Needle";
    WordMatcher m;
    m.SetWord(word.data());
    std::vector<Occ> want;
    for (const std::size_t a : at)
        want.push_back({a, a + 6});
    EXPECT_EQ(m.Occurrences(text), want);
    for (const Occ& o : want)
        EXPECT_TRUE(m.Match(std::string_view(text).substr(o.start, o.end - o.start)));

    // Only the occurrences that hold a byte of the range; the first and the
    // last of them stick out of it.
    EXPECT_EQ(m.Occurrences(text, 35, 68), (std::vector<Occ>{{32, 38}, {58, 64}, {64, 70}}));
    EXPECT_EQ(m.Occurrences(text, 38, 58), (std::vector<Occ>{}));
    EXPECT_EQ(m.Occurrences(text, 4999, 9999), (std::vector<Occ>{{4994, 5000}}));

    // The next one from a position, as F3 steps.
    EXPECT_EQ(m.FindFrom(text, 65), (Occ{100, 106}));
    EXPECT_EQ(m.FindFrom(text, 4995), std::nullopt);
    EXPECT_EQ(m.FindFrom(text, 99999), std::nullopt);
}

TEST(WordMatcherOccurrences, NoOccurrenceAcrossTheJoinOfFields)
{
    // The search finds "end start" across Body and Subject; each field on
    // its own holds no occurrence of it.
    std::string word = "end start";
    WordMatcher m;
    m.SetWord(word.data());
    const std::string body = "the end", subject = "start here", from = "a@example.com";
    EXPECT_TRUE(m.Match(body, subject, from));
    EXPECT_TRUE(m.Occurrences(body).empty());
    EXPECT_TRUE(m.Occurrences(subject).empty());
    EXPECT_TRUE(m.Occurrences(from).empty());
}

}  // namespace
