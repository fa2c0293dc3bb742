/*
 * Translates between SearchMode and the mailcut::Serch mode numbers, and keeps the SearchWords
 * list: a new search empties it, then each word is added once with its rule.
 */
#include "model/SearchWords.h"

#include <algorithm>

#include "model/mailcut.h"

int SerchModeNumber(SearchMode mode)
{
    switch (mode) {
    case SearchMode::And: return SerchAnd;
    case SearchMode::Or: return SerchOr;
    case SearchMode::New: break;
    }
    return SerchNew;
}

std::optional<SearchMode> SearchModeOfNumber(int serchMode)
{
    switch (serchMode) {
    case SerchNew: return SearchMode::New;
    case SerchAnd: return SearchMode::And;
    case SerchOr: return SearchMode::Or;
    default: return std::nullopt;
    }
}

void SearchWords::Add(SearchMode mode, const std::optional<std::string>& word, SearchRule rule)
{
    if (mode == SearchMode::New) {
        words_.clear();
        texts_.clear();
    }
    // The list is cleared before this check, so a new search for a missing word still leaves
    // nothing marked.
    if (!word || word->empty())
        return;
    const SearchWord entry{*word, rule};
    // A repeated text is added again under a different rule, so texts_ may repeat.
    if (std::find(words_.begin(), words_.end(), entry) != words_.end())
        return;
    words_.push_back(entry);
    texts_.push_back(*word);
}

void SearchWords::Add(int mode, const std::optional<std::string>& word)
{
    // Unknown numbers change nothing.
    if (const std::optional<SearchMode> typed = SearchModeOfNumber(mode))
        Add(*typed, word);
}
