/*
 * Tests search at two levels: WordMatcher alone against a plain rule, and mailcut's Serch on small
 * logs built in memory. The plain rule joins body, subject and from with one blank each, folds
 * only A to Z to lower case, and looks for the word folded the same way. Serch is checked for the
 * thread numbers it leaves in Hits, the count it returns, how New, Or and And combine with earlier
 * hits, and that searching moves or changes no record. Mails reach a log only through Fill, since
 * Read does nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/WordMatcher.h"
#include "model/mailcut.h"

namespace {

// A log whose mails the test puts in place itself.
struct MemoryLog : mailcut {
    bool Read(std::string) override { return true; }
};

// Plain strings for one mail; parent becomes In-Reply-To, and References is never set here, so a
// test needing it writes it after Fill.
struct MailFields {
    std::string subject, from, body;
    std::string id, parent;
    std::string date;
};

// Builds and threads a log from the mails, in file order.
void Fill(MemoryLog& log, const std::vector<MailFields>& mails)
{
    for (const MailFields& s : mails) {
        MailLoginfo& m = log.Mails.emplace_back();
        m.Subject = log.Texts.Keep(s.subject);
        m.From = log.Texts.Keep(s.from);
        m.Body = log.Texts.Keep(s.body);
        m.MessageId = log.Texts.Keep(s.id);
        m.InReplyTo = log.Texts.Keep(s.parent);
        m.Date = log.Texts.Keep(s.date);
    }
    // Threading must come first: Hits holds thread numbers, and the tests read ThreadNo of the
    // threaded list.
    log.MakeThread();
}

int Search(mailcut& log, std::string word, int mode)
{
    // Serch takes a writable buffer and the known modes fold the word in it, so the caller's
    // string is copied into a local first.
    return log.Serch(word.data(), mode);
}

std::set<int> Threads(std::initializer_list<int> v) { return std::set<int>(v); }

// The search text of a mail as one string, folded: the plain rule.
std::string FoldedJoin(const std::string& a, const std::string& b, const std::string& c)
{
    // One blank at each join: a word may run across fields only through exactly that blank.
    std::string t = a + " " + b + " " + c;
    for (char& ch : t)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch + 0x20);
    return t;
}

bool Matches(std::string word, const std::string& a, const std::string& b, const std::string& c)
{
    WordMatcher m;
    m.SetWord(word.data());
    return m.Match(a, b, c);
}

}  // namespace

TEST(WordMatcher, FoldsOnlyAsciiLetters)
{
    struct Case {
        const char* name;
        std::string word, text;
        bool found;
    };
    // Folding goes byte by byte with no regard to double-byte characters: trail bytes 0x41 and
    // 0x61 count as A and a, and a match may start on a trail byte, while bytes outside A to Z,
    // such as [ and {, or 0xC1 and 0xE1, never fold.
    const std::vector<Case> cases = {
        {"lower word, upper text", "abc", "xxABCxx", true},
        {"upper word, mixed text", "ABC", "aBc", true},
        {"digits exact", "a1", "A1", true},
        {"[ is not {", "[", "{", false},
        {"{ is not [", "{", "[", false},
        {"@ is not `", "@", "`", false},
        {"` is not @", "`", "@", false},
        {"0xC1 is not 0xE1", "\xC1", "\xE1", false},
        {"0xE1 is not 0xC1", "\xE1", "\xC1", false},
        {"double-byte word", "\x8C\x9F\x8D\xF5", "x\x8C\x9F\x8D\xF5y", true},
        {"trail bytes A and a not told apart", "\x83\x41", "\x83\x61", true},
        {"trail bytes a and A not told apart", "\x83\x61", "\x83\x41", true},
        {"trail byte 0x5B is not 0x7B", "\x83\x5B", "\x83\x7B", false},
        {"a letter inside a double-byte character", "a", "\x83\x41", true},
        {"match starting in the middle of a character", "\x41\x83", "\x83\x41\x83\x42", true},
        {"empty word", "", "", true},
        {"word longer than text", "abcd", "abc", false},
        {"text is the word", "ab", "AB", true},
        {"near miss", "abd", "abcabcab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordMatcher m;
        std::string word = c.word;
        m.SetWord(word.data());
        EXPECT_EQ(m.Match(c.text), c.found);
        std::string folded = c.word;
        for (char& ch : folded)
            if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch + 0x20);
        EXPECT_EQ(word, folded);  // folded in place, every other byte kept
    }
}

TEST(WordMatcher, EveryPositionOfLongTexts)
{
    // Long enough for every block width of the scan and its tail.
    for (std::size_t n : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 100u, 257u}) {
        // Every start from 0 to n - 3 puts the word at the front, across each block edge and at
        // the very end; n = 1 runs no case.
        for (std::size_t at = 0; at + 3 <= n; ++at) {
            // 0x82 equals no byte of the word, so only the planted word can match.
            std::string text(n, '\x82');
            text.replace(at, 3, "XyZ");
            SCOPED_TRACE(std::to_string(n) + " at " + std::to_string(at));
            EXPECT_TRUE(Matches("xYz", text, "", ""));
            // Both ends still match after this, so only a full comparison rejects it.
            text[at + 1] = 'q';
            EXPECT_FALSE(Matches("xYz", text, "", ""));
        }
    }
}

TEST(WordMatcher, SeamsBetweenBodySubjectAndFrom)
{
    struct Case {
        const char* name;
        std::string word, body, subject, from;
        bool found;
    };
    // Joined, the fields read body, blank, subject, blank, from: an empty subject leaves two
    // blanks, so "b  c" matches but "b c" does not, and two blanks match even an empty mail while
    // three exceed the joins.
    const std::vector<Case> cases = {
        {"across body and subject", "END SUB", "the end", "subject", "me", true},
        {"across subject and from", "ject fr", "", "subject", "from", true},
        {"over a whole subject", "a b c", "x a", "b", "c d", true},
        {"empty subject gives two blanks", "b  c", "ab", "", "cd", true},
        {"empty subject: one blank does not do", "b c", "ab", "", "cd", false},
        {"no join without the blank", "ab", "a", "b", "", false},
        {"blank word matches any mail", " ", "", "", "", true},
        {"two blanks match empty fields", "  ", "", "", "", true},
        {"three blanks are more than the joins", "   ", "", "", "", false},
        {"leading blank of the subject", " subj", "", "subj", "", true},
        {"nothing after from", "x ", "", "", "x", false},
        {"nothing before body", " x", "x", "", "", false},
        {"inside body", "od", "body", "", "", true},
        {"inside from", "om", "", "", "from", true},
        {"double-byte across the join", "\x82\xA0 \x82\xA2", "\x82\xA0", "\x82\xA2", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Matches(c.word, c.body, c.subject, c.from), c.found);
        // FoldedJoin of the word alone appends two blanks, which substr cuts off, leaving the
        // folded word to find in the folded join.
        EXPECT_EQ(FoldedJoin(c.body, c.subject, c.from).find(FoldedJoin(c.word, "", "").substr(0, c.word.size())) !=
                      std::string::npos,
                  c.found);
    }
}

TEST(WordMatcher, AgreesWithTheJoinedTextOnRandomMails)
{
    std::mt19937 rng(20240611);
    // Letters of both cases, the blank, 0x83 as a lead byte, and trail bytes on both sides of the
    // fold: 0x41 and 0x61 fold together, 0x5B and 0x7B do not.
    const std::string alphabet = "aAbB \x83\x41\x61\x5B\x7B";
    auto random = [&](std::size_t maxLen) {
        // Lengths run from 0 to maxLen inclusive, so empty fields and an empty word come up.
        std::string s(rng() % (maxLen + 1), ' ');
        for (char& ch : s)
            ch = alphabet[rng() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        // Every third round gets a body of up to 90 bytes, so long scans are covered too.
        const std::string body = random(round % 3 == 0 ? 90 : 8), subject = random(6), from = random(6);
        std::string word = random(round % 5 == 0 ? 12 : 4);
        const std::string folded = FoldedJoin(word, "", "").substr(0, word.size());
        const bool want = FoldedJoin(body, subject, from).find(folded) != std::string::npos;
        ASSERT_EQ(Matches(word, body, subject, from), want)
            << "word \"" << word << "\" body \"" << body << "\" subject \"" << subject << "\" from \"" << from << "\"";
    }
}

TEST(Serch, FieldsSearched)
{
    MemoryLog log;
    Fill(log, {
                  {"Subject ABC", "", "", "1", "", "2001/01/01"},
                  {"", "", "body aBc", "2", "", "2001/01/02"},
                  {"", "From abc", "", "3", "", "2001/01/03"},
                  {"", "", "", "needle", "needle", "2001/01/04 needle"},
                  {"", "", "", "5", "", "2001/01/05"},
              });
    // Set by hand after threading; with the needle here and in the fourth mail's Date, MessageId
    // and In-Reply-To, a zero count shows none of these fields is searched.
    log.Mails.back().References = "needle";
    // One mail each holds abc in Subject, Body and From, in mixed case, giving threads 1 to 3.
    EXPECT_EQ(Search(log, "abc", SerchNew), 3);
    EXPECT_EQ(log.Hits, Threads({1, 2, 3}));
    // Date, MessageId, InReplyTo and References are not part of the search text.
    EXPECT_EQ(Search(log, "needle", SerchNew), 0);
    EXPECT_TRUE(log.Hits.empty());
}

TEST(Serch, Modes)
{
    MemoryLog log;
    // Thread 1: a, its reply b; thread 2: c; thread 3: d.
    Fill(log, {
                  {"alpha", "", "first", "a", "", "2001/01/01"},
                  {"beta", "", "second", "b", "a", "2001/01/02"},
                  {"gamma", "", "first", "c", "", "2001/01/03"},
                  {"delta", "", "third", "d", "", "2001/01/04"},
              });
    ASSERT_EQ(log.Mails.front().ThreadNo, 1);
    ASSERT_EQ(log.Mails.back().ThreadNo, 3);

    // first is in the bodies of a and c, threads 1 and 2.
    EXPECT_EQ(Search(log, "first", SerchNew), 2);
    EXPECT_EQ(log.Hits, Threads({1, 2}));

    // New drops earlier hits, even when it finds nothing.
    EXPECT_EQ(Search(log, "nowhere", SerchNew), 0);
    EXPECT_TRUE(log.Hits.empty());

    // Or twice: threads with either word.
    EXPECT_EQ(Search(log, "gamma", SerchOr), 1);
    // Or adds: gamma gave {2}, third adds 3, and the count returned is the new size, 2.
    EXPECT_EQ(Search(log, "third", SerchOr), 2);
    EXPECT_EQ(log.Hits, Threads({2, 3}));

    // And narrows: the word must be in a hit thread.
    EXPECT_EQ(Search(log, "alpha", SerchAnd), 0);  // thread 1 was not a hit
    EXPECT_TRUE(log.Hits.empty());
    EXPECT_EQ(Search(log, "first", SerchAnd), 0);  // And on empty hits stays empty
    EXPECT_TRUE(log.Hits.empty());

    // And across mails of one thread: one mail has the first word, its reply the second.
    EXPECT_EQ(Search(log, "ALPHA", SerchNew), 1);
    // b holds second and shares thread 1 with a, so And keeps thread 1: it matches per thread, not
    // per mail.
    EXPECT_EQ(Search(log, "second", SerchAnd), 1);
    EXPECT_EQ(log.Hits, Threads({1}));

    // A hit on the reply alone hits its thread.
    EXPECT_EQ(Search(log, "e", SerchNew), 2);
    EXPECT_EQ(log.Hits, Threads({1, 3}));
}

TEST(Serch, OneElementPerThread)
{
    MemoryLog log;
    Fill(log, {
                  {"root hit", "", "", "a", "", "2001/01/01"},
                  {"reply hit", "", "", "b", "a", "2001/01/02"},
                  {"other", "", "", "c", "", "2001/01/03"},
              });
    // Two mails of thread 1 hit, yet the count is 1; Or and And with the same word then leave Hits
    // as it is.
    EXPECT_EQ(Search(log, "hit", SerchNew), 1);
    EXPECT_EQ(log.Hits, Threads({1}));
    EXPECT_EQ(Search(log, "hit", SerchOr), 1);
    EXPECT_EQ(Search(log, "hit", SerchAnd), 1);
    EXPECT_EQ(log.Hits, Threads({1}));
}

TEST(Serch, EmptyWordMatchesEveryMail)
{
    MemoryLog log;
    Fill(log, {{"", "", "", "a", "", "1"}, {"x", "", "", "b", "", "2"}, {"", "", "y", "c", "", "3"}});
    EXPECT_EQ(Search(log, "", SerchNew), 3);
    EXPECT_EQ(Search(log, "x", SerchNew), 1);
    // After x left only thread 2, And with the empty word keeps it, and Or brings back all three.
    EXPECT_EQ(Search(log, "", SerchAnd), 1);
    EXPECT_EQ(Search(log, "", SerchOr), 3);
}

TEST(Serch, UnknownModesChangeNothing)
{
    MemoryLog log;
    Fill(log, {{"ABC", "", "", "a", "", "1"}, {"def", "", "", "b", "", "2"}});
    EXPECT_EQ(Search(log, "def", SerchNew), 1);
    // Each unknown mode returns the current count, 1, and leaves Hits at {2}.
    for (int mode : {3, -1, 100}) {
        SCOPED_TRACE(mode);
        char word[] = "ABC";
        EXPECT_EQ(log.Serch(word, mode), 1);
        EXPECT_STREQ(word, "ABC");  // not folded
        EXPECT_EQ(log.Hits, Threads({2}));
    }
    char word[] = "ABC";
    EXPECT_EQ(log.Serch(word, SerchOr), 2);
    EXPECT_STREQ(word, "abc");  // the known modes fold it in place
}

TEST(Serch, RecordsUnchangedInAddressAndContent)
{
    MemoryLog log;
    Fill(log, {
                  {"Subject ONE", "From@Example", std::string(100, 'B') + "Body", "a", "", "2001/01/01"},
                  {"Re: Subject ONE", "Other", "QUOTE\n", "b", "a", "2001/01/02"},
                  {"\x83\x41\x83\x42", "X", "", "c", "", "2001/01/03"},
              });
    std::vector<const MailLoginfo*> addresses;
    std::vector<MailLoginfo> copies;
    for (const MailLoginfo& m : log.Mails) {
        addresses.push_back(&m);
        copies.push_back(m);
    }
    // One search word folds to match only through its trail byte; across all three modes every
    // record must stay where it was and equal its copy.
    Search(log, "one", SerchNew);
    Search(log, "BODY", SerchOr);
    Search(log, "quote", SerchAnd);
    Search(log, "\x83\x61", SerchOr);
    std::size_t i = 0;
    for (const MailLoginfo& m : log.Mails) {
        ASSERT_LT(i, copies.size());
        EXPECT_EQ(&m, addresses[i]);
        EXPECT_EQ(m.Subject, copies[i].Subject);
        EXPECT_EQ(m.From, copies[i].From);
        EXPECT_EQ(m.Body, copies[i].Body);
        EXPECT_EQ(m.Date, copies[i].Date);
        EXPECT_EQ(m.MessageId, copies[i].MessageId);
        EXPECT_EQ(m.InReplyTo, copies[i].InReplyTo);
        EXPECT_EQ(m.Depth, copies[i].Depth);
        EXPECT_EQ(m.ThreadNo, copies[i].ThreadNo);
        ++i;
    }
    EXPECT_EQ(i, copies.size());
    // one hits a and its reply b, thread 1; BODY and quote keep {1}; 0x83 0x61 matches 0x83 0x41
    // in c's subject and adds thread 2.
    EXPECT_EQ(log.Hits, Threads({1, 2}));
}
