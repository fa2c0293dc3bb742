/*
 * Finds occurrences of several words in one text, using one WordMatcher per word. Occurrences
 * merges every matcher's list, then sorts it and drops duplicates. Next asks each matcher for its
 * first occurrence after the current one and keeps the earliest. Previous lists every occurrence
 * and searches that list for the one before.
 */
#include "model/WordMarks.h"

#include <algorithm>

namespace {

bool Before(const WordMatcher::Occurrence& a, const WordMatcher::Occurrence& b)
{
    return a.start < b.start || (a.start == b.start && a.end < b.end);
}

void SortUnique(std::vector<WordMatcher::Occurrence>& list)
{
    std::sort(list.begin(), list.end(), Before);
    // After sorting, equal occurrences are adjacent, so two words that yield the same span count
    // once.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

}  // namespace

void WordMarks::SetWords(const std::vector<std::string>& words)
{
    entries_.clear();
    for (const std::string& word : words) {
        if (word.empty())
            continue;
        // The matcher keeps a pointer into word, so the heap Entry keeps that buffer in place
        // while entries_ grows. The NUL ends the word that SetWord reads and folds in place.
        auto entry = std::make_unique<Entry>();
        entry->word.assign(word.begin(), word.end());
        entry->word.push_back('\0');
        entry->matcher.SetWord(entry->word.data());
        entries_.push_back(std::move(entry));
    }
}

std::vector<WordMarks::Occurrence> WordMarks::Occurrences(std::string_view text, std::size_t begin,
                                                          std::size_t end) const
{
    std::vector<Occurrence> all;
    for (const auto& entry : entries_) {
        const std::vector<Occurrence> found = entry->matcher.Occurrences(text, begin, end);
        all.insert(all.end(), found.begin(), found.end());
    }
    // A single matcher's list is already in start order and holds no duplicates, since every
    // occurrence has the same length.
    if (entries_.size() > 1)
        SortUnique(all);
    return all;
}

std::optional<WordMarks::Occurrence> WordMarks::Next(std::string_view text,
                                                     const std::optional<Occurrence>& current) const
{
    // The first occurrence of any word that comes after `from` in order.
    auto firstAfter = [&](const std::optional<Occurrence>& from) {
        std::optional<Occurrence> best;
        for (const auto& entry : entries_) {
            std::optional<Occurrence> found = entry->matcher.FindFrom(text, from ? from->start : 0);
            // A match at from->start can end no later than current, so it is not after current.
            // For example, if current is {5,8} and a length 3 word is found at 5, the search
            // retries from 6.
            if (found && from && !Before(*from, *found))
                found = entry->matcher.FindFrom(text, from->start + 1);
            if (found && (!best || Before(*found, *best)))
                best = found;
        }
        return best;
    };
    if (std::optional<Occurrence> next = firstAfter(current))
        return next;
    // When no occurrence follows current, the search wraps to the first one. When current is
    // empty, the first search has already covered the whole text.
    return current ? firstAfter(std::nullopt) : std::nullopt;
}

std::optional<WordMarks::Occurrence> WordMarks::Previous(std::string_view text,
                                                         const std::optional<Occurrence>& current) const
{
    const std::vector<Occurrence> all = Occurrences(text, 0, text.size());
    if (all.empty())
        return std::nullopt;
    if (current) {
        // The element before the first one not before current is the last one strictly before it.
        // If there is none, the search wraps to all.back().
        const auto it = std::lower_bound(all.begin(), all.end(), *current, Before);
        if (it != all.begin())
            return *(it - 1);
    }
    return all.back();
}
