#pragma once
// Finds one word in mail texts, the ASCII letters A-Z compared without case
// (every other byte exactly, Shift-JIS trail bytes included). The word is
// folded once, in its own buffer; the texts are never changed or copied.
#include <cstddef>
#include <optional>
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

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The first start at which the word stands in text[0, n), or kNone.
    std::size_t Find(const unsigned char* text, std::size_t n) const;
    bool EqualAt(const unsigned char* text) const;
    bool MatchAcross(std::string_view a, std::string_view b, std::string_view c, std::size_t start) const;

    const unsigned char* word_ = nullptr;
    std::size_t len_ = 0;
    // Two positions of the word whose bytes a candidate is tested on first:
    // text byte t matches word byte w when (t | mask) == w, where mask is
    // 0x20 for a letter (t is w or its upper-case twin) and 0 otherwise.
    std::size_t pos1_ = 0, pos2_ = 0;
    unsigned char mask1_ = 0, mask2_ = 0;
    std::vector<std::size_t> blanks_;  // offsets of the word's blanks (0x20)
};
