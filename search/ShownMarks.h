#pragma once
// The occurrences of search words in a UTF-8 text by the rule of what the
// viewer shows (compared forms, within a line), for marking them in the text
// pane and stepping through them (F3). The whole text is searched once, when
// the words or the text change.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/WordMatcher.h"

namespace search {

class ShownMarks {
public:
    using Occurrence = WordMatcher::Occurrence;

    // words: as typed (UTF-8); a word that normalises to nothing marks nothing.
    void SetWords(const std::vector<std::string>& words);
    // The text searched (UTF-8); kept by reference until the next call.
    void SetText(std::string_view text);
    bool Empty() const { return forms_.empty(); }

    // Every occurrence that holds at least one byte of text[begin, end).
    std::vector<Occurrence> Occurrences(std::size_t begin, std::size_t end) const;
    // As WordMarks: the next (previous) one after (before) current, wrapping round.
    std::optional<Occurrence> Next(const std::optional<Occurrence>& current) const;
    std::optional<Occurrence> Previous(const std::optional<Occurrence>& current) const;
    const std::vector<Occurrence>& All() const { return all_; }

private:
    void Search();

    std::vector<std::string> forms_;
    std::string_view text_;
    std::vector<Occurrence> all_;  // ordered by start, then end; no two equal
};

}  // namespace search
