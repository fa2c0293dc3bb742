#pragma once
// The occurrences of several search words in one text (one field of a mail),
// each word found by its own WordMatcher, so the rule is the search's own
// (bytes of the code page 932 form, ASCII letters folded). Occurrences are
// ordered by start, then by end; equal ones count once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/WordMatcher.h"

class WordMarks {
public:
    using Occurrence = WordMatcher::Occurrence;

    void SetWords(const std::vector<std::string>& words);
    bool Empty() const { return entries_.empty(); }

    // Every occurrence that holds at least one byte of text[begin, end).
    std::vector<Occurrence> Occurrences(std::string_view text, std::size_t begin, std::size_t end) const;
    // The occurrence after `current` (the first one when there is none),
    // wrapping round to the first; std::nullopt when the text holds none.
    std::optional<Occurrence> Next(std::string_view text, const std::optional<Occurrence>& current) const;
    // The occurrence before `current` (the last one when there is none),
    // wrapping round to the last; std::nullopt when the text holds none.
    std::optional<Occurrence> Previous(std::string_view text, const std::optional<Occurrence>& current) const;

private:
    struct Entry {
        std::vector<char> word;  // folded in place by the matcher
        WordMatcher matcher;
    };
    std::vector<std::unique_ptr<Entry>> entries_;
};
