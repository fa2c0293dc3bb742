/*
 * Keeps the distinct compared forms of the search words and, each time the words or the text are
 * set, rebuilds one sorted list of every span where any form occurs. Range queries and F3 stepping
 * read only that list. A word whose form is not a plain word (invalid, empty or holding a line
 * break) adds nothing.
 */
#include "search/ShownMarks.h"

#include <algorithm>

#include "search/ShownText.h"

namespace search {
namespace {

// The order of all_: by start, then by end, so spans of different forms that share a start stay
// apart.
bool Before(const ShownMarks::Occurrence& a, const ShownMarks::Occurrence& b)
{
    return a.start < b.start || (a.start == b.start && a.end < b.end);
}

}  // namespace

void ShownMarks::SetWords(const std::vector<std::string>& words)
{
    forms_.clear();
    for (const std::string& word : words) {
        const ShownWord shown = ShownWordOf(word);
        if (shown.kind == ShownWord::Kind::Word &&
            std::find(forms_.begin(), forms_.end(), shown.form) == forms_.end())
            forms_.push_back(shown.form);
    }
    Search();
}

void ShownMarks::SetText(std::string_view text)
{
    text_ = text;
    Search();
}

void ShownMarks::Search()
{
    all_.clear();
    for (const std::string& form : forms_) {
        for (const ShownSpan& span : FindShown(text_, form))
            all_.push_back({span.start, span.end});
    }
    std::sort(all_.begin(), all_.end(), Before);
    // Two forms can give the same span, since spans are widened to whole runs of the source; one
    // copy is kept.
    all_.erase(std::unique(all_.begin(), all_.end()), all_.end());
}

std::vector<ShownMarks::Occurrence> ShownMarks::Occurrences(std::size_t begin, std::size_t end) const
{
    std::vector<Occurrence> out;
    for (const Occurrence& o : all_) {
        // Sorted by start, so once a start reaches end no later span can overlap; spans ending at
        // or before begin are skipped.
        if (o.start >= end)
            break;
        if (o.end > begin)
            out.push_back(o);
    }
    return out;
}

std::optional<ShownMarks::Occurrence> ShownMarks::Next(const std::optional<Occurrence>& current) const
{
    if (all_.empty())
        return std::nullopt;
    if (current) {
        // The first span ordered after current; when current is the last one or absent, it wraps
        // to the first.
        const auto it = std::upper_bound(all_.begin(), all_.end(), *current, Before);
        if (it != all_.end())
            return *it;
    }
    return all_.front();
}

std::optional<ShownMarks::Occurrence> ShownMarks::Previous(const std::optional<Occurrence>& current) const
{
    if (all_.empty())
        return std::nullopt;
    if (current) {
        // The span just before current's place; at the start of the list, or with no current, it
        // wraps to the last.
        const auto it = std::lower_bound(all_.begin(), all_.end(), *current, Before);
        if (it != all_.begin())
            return *(it - 1);
    }
    return all_.back();
}

}  // namespace search
