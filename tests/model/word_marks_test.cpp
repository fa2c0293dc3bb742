// The words a text pane marks after a run of searches, and their
// occurrences in order, with the next and previous one wrapping round.
#include <gtest/gtest.h>

#include "model/SearchWords.h"
#include "model/WordMarks.h"
#include "model/mailcut.h"

namespace {

using Occ = WordMatcher::Occurrence;

TEST(SearchWords, NewStartsAfreshAndOrAdd)
{
    SearchWords words;
    words.Add(SerchAnd, std::string("early"));
    words.Add(SerchNew, std::string("one"));
    EXPECT_EQ(words.Words(), (std::vector<std::string>{"one"}));
    words.Add(SerchAnd, std::string("two"));
    words.Add(SerchOr, std::nullopt);  // a word no mail holds marks nothing
    words.Add(SerchOr, std::string("one"));
    EXPECT_EQ(words.Words(), (std::vector<std::string>{"one", "two"}));
    words.Add(SerchNew, std::nullopt);
    EXPECT_TRUE(words.Words().empty());
}

TEST(WordMarks, OccurrencesOfAllWordsInOrder)
{
    WordMarks marks;
    marks.SetWords({"ab", "B", "ab"});
    const std::string text = "xAbab b";
    EXPECT_EQ(marks.Occurrences(text, 0, text.size()),
              (std::vector<Occ>{{1, 3}, {2, 3}, {3, 5}, {4, 5}, {6, 7}}));
    // Only those touching the range.
    EXPECT_EQ(marks.Occurrences(text, 4, 6), (std::vector<Occ>{{3, 5}, {4, 5}}));
}

TEST(WordMarks, NextAndPreviousWrapRound)
{
    WordMarks marks;
    marks.SetWords({"ab", "b"});
    const std::string text = "ab-b";
    std::optional<Occ> at = marks.Next(text, std::nullopt);
    EXPECT_EQ(at, (Occ{0, 2}));
    at = marks.Next(text, at);
    EXPECT_EQ(at, (Occ{1, 2}));
    at = marks.Next(text, at);
    EXPECT_EQ(at, (Occ{3, 4}));
    at = marks.Next(text, at);
    EXPECT_EQ(at, (Occ{0, 2}));  // round to the first
    at = marks.Previous(text, at);
    EXPECT_EQ(at, (Occ{3, 4}));  // round to the last
    at = marks.Previous(text, at);
    EXPECT_EQ(at, (Occ{1, 2}));
    EXPECT_EQ(marks.Previous(text, std::nullopt), (Occ{3, 4}));
}

TEST(WordMarks, NothingWithoutOccurrenceOrWords)
{
    WordMarks marks;
    EXPECT_FALSE(marks.Next("abc", std::nullopt));
    marks.SetWords({"zz"});
    EXPECT_FALSE(marks.Next("abc", std::nullopt));
    EXPECT_FALSE(marks.Previous("abc", std::nullopt));
    // Bytes as the search sees them: the trail byte of 表 (0x95 0x5C) is a
    // backslash there too, so its character gets marked.
    marks.SetWords({"\\"});
    EXPECT_EQ(marks.Next("\x95\x5C.", std::nullopt), (Occ{1, 2}));
}

}  // namespace
