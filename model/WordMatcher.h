#pragma once
// Finds one word in mail texts, the ASCII letters A-Z compared without case
// (every other byte exactly, Shift-JIS trail bytes included). The word is
// folded once, in its own buffer; the texts are never changed or copied.
//
// A double-byte character of the word that code page 932 spells in more
// than one way (platform::Cp932Spellings: U+7E8A as ED40 and FA5C, ...) is
// found in every spelling: in the word's own spelling at any byte, like
// every other byte of the word, and in another spelling where that
// spelling is a whole character of the text (two bytes that are the end of
// one character and the start of the next spell nothing).
//
// The time taken is in proportion to the text whatever the word and the
// text: a quick filter on two bytes of the word picks the starts worth
// comparing, and when the comparisons keep failing late (a long word in a
// repetitive text), the rest of the text is scanned once, byte by byte
// (Knuth-Morris-Pratt; for a word with several spellings, a bit-parallel
// scan whose steps grow with the word's length in 64-byte units).
//
// A matcher is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WordMatcher {
public:
    // Folds word in place (each byte A-Z becomes a-z, up to the zero byte)
    // and keeps a pointer to it; the buffer must outlive the matcher's use.
    void SetWord(char* word);

    // True when the kept word occurs in text. An empty word occurs everywhere.
    bool Match(std::string_view text) const;

    // True when the kept word occurs in a + " " + b + " " + c (the search
    // text of a mail: Body, Subject, From), without building that text.
    bool Match(std::string_view a, std::string_view b, std::string_view c) const;

    // One occurrence of the word: bytes [start, end) of a text.
    struct Occurrence {
        std::size_t start, end;
        bool operator==(const Occurrence&) const = default;
    };

    // Every occurrence of the kept word in one text (one field of a mail:
    // its body, subject or sender, so none spans the join of two fields),
    // by the same rule as Match, in order of start; occurrences may
    // overlap ("aa" occurs twice in "aaa"). An empty word gives none: it
    // has no bytes to show.
    std::vector<Occurrence> Occurrences(std::string_view text) const;

    // The occurrences in text that hold at least one byte of [begin, end)
    // (the lines on screen of a long body), without searching the rest.
    std::vector<Occurrence> Occurrences(std::string_view text, std::size_t begin, std::size_t end) const;

    // The first occurrence that starts at or after `from`, if any (the next
    // one for F3; an empty word has none).
    std::optional<Occurrence> FindFrom(std::string_view text, std::size_t from) const;

    // The work done since SetWord beyond the quick filter: bytes compared
    // with the word, stepped over looking for a character's start, or
    // taken by the byte-by-byte scan (times its 64-byte units of the word).
    // It stays within a small multiple of the text searched.
    std::uint64_t Work() const { return work_; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // A double-byte character of the word with more than one spelling: at
    // offset `at` of the word; spellings (lead * 256 + trail, folded), its
    // own among them.
    struct Spelt {
        std::size_t at;
        std::uint16_t own;
        std::vector<std::uint16_t> spellings;
    };

    // A text to scan: its bytes [0, n), and whether byte 0 starts a
    // character (true for a field's own start).
    struct Text {
        const unsigned char* bytes;
        std::size_t n;
        bool headStarts = true;
    };

    // Calls found(start) for every start >= from at which the word stands in
    // text, in order, while found returns true.
    template <typename Found>
    void Scan(const Text& text, std::size_t from, Found found) const;
    template <typename Found>
    void ScanKmp(const Text& text, std::size_t from, Found found, std::uint64_t& work) const;
    template <typename Found>
    void ScanSpelt(const Text& text, std::size_t from, Found found, std::uint64_t& work) const;
    // The first start in [i, starts) at which both filter bytes fit, or starts.
    std::size_t NextCandidate(const unsigned char* t, std::size_t starts, std::size_t i) const;
    bool EqualAt(const Text& text, std::size_t start, std::uint64_t& work) const;
    std::size_t Find(const Text& text, std::size_t from) const;
    void PrepareLinear() const;

    const unsigned char* word_ = nullptr;
    std::size_t len_ = 0;
    // Two positions of the word whose bytes a candidate is tested on first:
    // text byte t matches word byte w when (t | mask) == w, where mask is
    // 0x20 for a letter (t is w or its upper-case twin) and 0 otherwise.
    // Never a byte of a character with several spellings; filtered_ is
    // false when the word has no other byte.
    bool filtered_ = false;
    std::size_t pos1_ = 0, pos2_ = 0;
    unsigned char mask1_ = 0, mask2_ = 0;
    std::vector<std::size_t> blanks_;  // offsets of the word's blanks (0x20)
    std::vector<Spelt> spelt_;         // in order of offset

    // The byte-by-byte scans' tables, made the first time one is needed.
    mutable bool linearReady_ = false;
    mutable std::vector<std::size_t> fail_;  // KMP: longest proper border of word[0, k]
    // Bit-parallel scan: words_ 64-bit units per mask; for each folded byte
    // the word's offsets it may stand at (a character of several spellings:
    // its lead offset, for the lead byte of any spelling); for each pair of
    // a spelling, the trail offsets it completes as the word's own spelling
    // (own) and as any spelling (any).
    mutable std::size_t words_ = 0;
    mutable std::vector<std::uint64_t> byteMasks_;
    struct PairMasks {
        std::uint16_t pair;
        std::vector<std::uint64_t> own, any;
    };
    mutable std::vector<PairMasks> pairMasks_;  // ascending by pair
    mutable bool trailLead_[256] = {};          // first bytes of the pairs
    mutable std::string scratch_;               // a seam's window of a mail's text
    mutable std::uint64_t work_ = 0;
};
