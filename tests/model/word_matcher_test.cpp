// The word matcher against a plain reference (every start tried, every
// character read from its field's start), on texts where the quick filter
// keeps failing late; the work it does in proportion to the text; and the
// characters code page 932 spells in more than one way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/WordMatcher.h"
#include "model/mailcut.h"
#include "platform/core/ByteRules.h"
#include "platform/core/Cp932Variants.h"

namespace {

std::string Repeat(const std::string& s, std::size_t times)
{
    std::string out;
    out.reserve(s.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += s;
    return out;
}

unsigned char Fold(unsigned char c) { return platform::FoldAscii(c); }
bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The rule, spelt out: the word is read character by character from its
// start; a double-byte character of several spellings stands in the text as
// its own bytes at any byte, or as another spelling where that spelling is
// a whole character of the text (the text read from its start).
class Reference {
public:
    explicit Reference(const std::string& word)
    {
        for (const char ch : word)
            word_.push_back(Fold(static_cast<unsigned char>(ch)));
        spellings_.resize(word_.size());
        for (std::size_t i = 0; i < word_.size();) {
            const unsigned char lead = word_[i];
            if (!platform::IsSjisLead(lead) || i + 1 == word_.size() || !IsTrail(word_[i + 1])) {
                ++i;
                continue;
            }
            // Every raw pair that folds to the word's pair, and every
            // spelling of each, folded.
            std::vector<std::uint16_t> all;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (Fold(static_cast<unsigned char>(trail)) != word_[i + 1])
                    continue;
                for (const std::uint16_t s : platform::Cp932Spellings(static_cast<std::uint16_t>(lead << 8 | trail)))
                    all.push_back(static_cast<std::uint16_t>((s & 0xFF00) | Fold(s & 0xFF)));
            }
            std::sort(all.begin(), all.end());
            all.erase(std::unique(all.begin(), all.end()), all.end());
            if (all.size() > 1)
                spellings_[i] = all;
            i += 2;
        }
    }

    // Starts of the word in text, whose characters start where starts says.
    std::vector<std::size_t> Starts(const std::string& text, const std::vector<bool>& starts) const
    {
        std::vector<std::size_t> found;
        if (word_.empty() || text.size() < word_.size())
            return found;
        for (std::size_t i = 0; i + word_.size() <= text.size(); ++i)
            if (At(text, starts, i))
                found.push_back(i);
        return found;
    }

    static std::vector<bool> CharacterStarts(const std::string& text)
    {
        std::vector<bool> starts(text.size() + 1, false);
        for (std::size_t p = 0; p < text.size();) {
            starts[p] = true;
            const auto b = static_cast<unsigned char>(text[p]);
            p += platform::IsSjisLead(b) && p + 1 < text.size() && IsTrail(static_cast<unsigned char>(text[p + 1]))
                     ? 2
                     : 1;
        }
        return starts;
    }

private:
    bool At(const std::string& text, const std::vector<bool>& starts, std::size_t i) const
    {
        for (std::size_t k = 0; k < word_.size(); ++k) {
            const auto t = [&](std::size_t at) { return Fold(static_cast<unsigned char>(text[i + at])); };
            if (!spellings_[k].empty()) {
                const auto pair = static_cast<std::uint16_t>(t(k) << 8 | t(k + 1));
                const bool own = t(k) == word_[k] && t(k + 1) == word_[k + 1];
                const bool other = std::binary_search(spellings_[k].begin(), spellings_[k].end(), pair) &&
                                   starts[i + k];
                if (!own && !other)
                    return false;
                ++k;
            } else if (t(k) != word_[k]) {
                return false;
            }
        }
        return true;
    }

    std::vector<unsigned char> word_;
    std::vector<std::vector<std::uint16_t>> spellings_;  // at the lead offsets of characters with several
};

struct Matcher {
    explicit Matcher(std::string w) : word(std::move(w)) { m.SetWord(word.data()); }
    std::string word;
    WordMatcher m;
};

std::vector<std::size_t> StartsOf(const std::vector<WordMatcher::Occurrence>& list)
{
    std::vector<std::size_t> starts;
    for (const auto& o : list)
        starts.push_back(o.start);
    return starts;
}

}  // namespace

TEST(WordMatcher, WorkStaysInProportionToTheText)
{
    // Texts where a start-by-start comparison fails late at nearly every
    // byte: minutes of work for each before, one pass now.
    const std::string abab = Repeat("ab", 5'000'000);  // one 10 MB line
    struct Case {
        const char* name;
        std::string text, word;
        std::size_t occurrences;
    };
    const std::vector<Case> cases = {
        {"a long word in one repetitive line", abab, Repeat("ab", 5000) + "c", 0},
        {"the same in upper case", abab, Repeat("AB", 5000) + "C", 0},
        {"found only at the end", abab + "c", Repeat("ab", 5000) + "c", 1},
        {"a run of one letter", Repeat("a", 4'000'000), Repeat("a", 3000) + "b", 0},
        {"every start of a run is an occurrence", Repeat("a", 2'000'000), Repeat("A", 1000), 1'999'001},
        {"a character of two spellings, repeated", Repeat("\x87\x9C", 1'000'000), Repeat("\x87\x9C", 2000) + "c", 0},
        {"its other spelling", Repeat("\x81\xBE", 1'000'000), Repeat("\x87\x9C", 2000), 998'001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matcher match(c.word);
        EXPECT_EQ(match.m.Match(c.text), c.occurrences > 0);
        const std::uint64_t afterMatch = match.m.Work();
        EXPECT_EQ(match.m.Occurrences(c.text).size(), c.occurrences);
        // Each pass: a few steps per byte, times the word's 64-byte units
        // for the scan of several spellings.
        const std::uint64_t n = c.text.size();
        const std::uint64_t units = (c.word.size() + 63) / 64;
        const std::uint64_t bound = (8 + units) * n + 4 * c.word.size() + 1024;
        EXPECT_LE(afterMatch, bound);
        EXPECT_LE(match.m.Work() - afterMatch, bound);
    }
}

TEST(WordMatcher, AgreesWithTheReferenceOnRepetitiveTexts)
{
    // Short patterns repeated with a few bytes changed, and words cut from
    // them: the filter lets many starts through and the comparisons fail
    // late, so the byte-by-byte scans take over part of the way.
    std::mt19937 rng(20261217);
    const std::vector<std::string> pieces = {"a", "b", "A", " ", "\x81\xBE", "\x87\x9C", "\x81\xCA", "\xEE\xF9",
                                             "\xFA\x54", "\xED\x40", "\xFA\x5C", "\x88", "\x40", "\x9C", "\x87",
                                             "\xFA", "\x5C"};
    auto piece = [&] { return pieces[rng() % pieces.size()]; };
    int fallbacks = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string period;
        for (std::size_t k = 1 + rng() % 5; k > 0; --k)
            period += piece();
        std::string text = Repeat(period, 1 + rng() % 400);
        for (std::size_t k = rng() % 4; k > 0 && !text.empty(); --k)
            text.replace(rng() % text.size(), 1, piece());
        std::string word;
        if (rng() % 4 == 0 || text.empty()) {
            for (std::size_t k = 1 + rng() % 6; k > 0; --k)
                word += piece();
        } else {
            const std::size_t at = rng() % text.size();
            word = text.substr(at, 1 + rng() % std::min<std::size_t>(300, text.size() - at));
            if (rng() % 3 == 0)
                word.back() = 'c';  // fails at its very end
            // Another spelling of a character of the word.
            if (const std::size_t v = word.find("\x81\xBE"); v != std::string::npos && rng() % 2 == 0)
                word.replace(v, 2, "\x87\x9C");
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const Reference ref(word);
        Matcher match(word);
        const std::vector<bool> starts = Reference::CharacterStarts(text);
        const std::vector<std::size_t> want = ref.Starts(text, starts);
        ASSERT_EQ(StartsOf(match.m.Occurrences(text)), want) << "word of " << word.size() << " bytes";
        EXPECT_EQ(match.m.Match(text), !want.empty());
        const std::size_t from = text.empty() ? 0 : rng() % text.size();
        const auto next = std::find_if(want.begin(), want.end(), [from](std::size_t s) { return s >= from; });
        const auto found = match.m.FindFrom(text, from);
        ASSERT_EQ(found.has_value(), next != want.end());
        if (found) {
            EXPECT_EQ(found->start, *next);
        }
        // A window of the text (lines on screen).
        const std::size_t begin = from, end = std::min(text.size(), from + 1 + rng() % 64);
        std::vector<std::size_t> inWindow;
        for (const std::size_t s : want)
            if (s < end && s + word.size() > begin)
                inWindow.push_back(s);
        EXPECT_EQ(StartsOf(match.m.Occurrences(text, begin, end)), inWindow);
        // The same text cut into body, subject and sender.
        const std::size_t cut1 = text.empty() ? 0 : rng() % text.size();
        const std::size_t cut2 = cut1 + (text.size() == cut1 ? 0 : rng() % (text.size() - cut1));
        const std::string a = text.substr(0, cut1), b = text.substr(cut1, cut2 - cut1), c = text.substr(cut2);
        const std::string joined = a + " " + b + " " + c;
        std::vector<bool> joinedStarts = Reference::CharacterStarts(a);
        joinedStarts.pop_back();
        joinedStarts.push_back(true);
        for (const std::string* field : {&b, &c}) {
            std::vector<bool> more = Reference::CharacterStarts(*field);
            more.pop_back();
            joinedStarts.insert(joinedStarts.end(), more.begin(), more.end());
            if (field == &b)
                joinedStarts.push_back(true);
        }
        joinedStarts.push_back(true);
        EXPECT_EQ(match.m.Match(a, b, c), !ref.Starts(joined, joinedStarts).empty())
            << "cut at " << cut1 << " and " << cut2;
        if (match.m.Work() > 4 * text.size() + 2 * word.size() + 256)
            ++fallbacks;
    }
    EXPECT_GT(fallbacks, 100);  // the scans after the filter were exercised
}

TEST(WordMatcher, FindsEverySpellingOfACharacter)
{
    struct Case {
        const char* name;
        std::string word, text;
        bool found;
    };
    const std::vector<Case> cases = {
        {"IBM extension found by its NEC selection", "\xFA\x5C", "x\xED\x40y", true},
        {"NEC selection found by its IBM extension", "\xED\x40", "\xFA\x5C", true},
        {"row 2 symbol found in row 13", "\x81\xBE", "\x87\x9C", true},
        {"row 13 symbol found in row 2", "\x87\x9C", "a\x81\xBE", true},
        {"three spellings: first", "\x81\xCA", "\xFA\x54", true},
        {"three spellings: second", "\xFA\x54", "\xEE\xF9", true},
        {"three spellings: third", "\xEE\xF9", "\x81\xCA", true},
        {"not a spelling", "\x81\xBE", "\x81\xBF", false},
        {"lead of one spelling, trail of another", "\x81\xBE", "\x81\x9C", false},
        {"with letters folded", "a\x81\xBE" "b", "A\x87\x9C" "B", true},
        {"among other characters", "\x88\x9F\xED\x40\x88\x9F", "\x88\x9F\xFA\x5C\x88\x9F", true},
        // 87 9C read from the second byte of 88 87: the end of one character
        // and the start of the next spell no character.
        {"another spelling across two characters", "\x81\xBE", "\x88\x87\x9C\x40", false},
        {"another spelling after a run of lead bytes", "\x81\xBE", "\x88\x88\x87\x9C", true},
        {"after an odd run of lead bytes", "\x81\xBE", "\x88\x88\x88\x87\x9C", false},
        // The word's own bytes stand anywhere, as every byte always has.
        {"own spelling across two characters", "\x87\x9C", "\x88\x87\x9C\x40", true},
        {"a character of one spelling stays exact", "\x88\x9F", "\x88\xBF", false},
        {"a lone lead byte at the word's end", "a\x81", "a\x87\x9C", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matcher match(c.word);
        EXPECT_EQ(match.m.Match(c.text), c.found);
        // The same inside a long text, where the filter and the scans run.
        const std::string pad = Repeat("\x82\xA0", 40);
        EXPECT_EQ(match.m.Match(pad + c.text + pad), c.found);
        EXPECT_EQ(match.m.Occurrences(pad + c.text).size() == 1, c.found);
    }
    // Across the join of body and subject, and as marks in a field.
    Matcher spaced("x \xFA\x5C");
    EXPECT_TRUE(spaced.m.Match("x", "\xED\x40", ""));
    EXPECT_FALSE(spaced.m.Match("x", "\x88\xED\x40", ""));
    Matcher one("\xFA\x54");
    EXPECT_EQ(one.m.Occurrences("\x81\xCA-\xEE\xF9-\xFA\x54"),
              (std::vector<WordMatcher::Occurrence>{{0, 2}, {3, 5}, {6, 8}}));
}

TEST(Serch, FindsEverySpellingInTheMails)
{
    struct MemoryLog : mailcut {
        bool Read(std::string) override { return true; }
    } log;
    const std::vector<std::string> bodies = {"\xED\x40", "\xFA\x5C", "\x88\x9F", "\x88\xED\x40"};
    int n = 0;
    for (const std::string& body : bodies) {
        MailLoginfo& m = log.Mails.emplace_back();
        m.Body = log.Texts.Keep(body);
        m.MessageId = log.Texts.Keep(std::to_string(++n));
        m.Date = log.Texts.Keep("2001/01/0" + std::to_string(n));
    }
    log.MakeThread();
    std::string word = "\xFA\x5C";
    EXPECT_EQ(log.Serch(word.data(), SerchNew), 2);
}
