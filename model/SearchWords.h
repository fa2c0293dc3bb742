#pragma once
// The words whose occurrences a text pane marks: the word of the last new
// search and of every AND or OR search after it, each with the rule it was
// searched by. The result window keeps one list for all searches, a viewer
// one for the searches that ran over its log.
#include <optional>
#include <string>
#include <vector>

#include "model/SearchMode.h"

struct SearchWord {
    // Bytes: the word's code page 932 bytes; Shown: the word as typed (UTF-8).
    std::string text;
    SearchRule rule = SearchRule::Bytes;
    bool operator==(const SearchWord&) const = default;
};

class SearchWords {
public:
    // A search ran in mode. word: for the byte rule its code page 932
    // bytes, for the shown rule its UTF-8 text; std::nullopt for a word that
    // occurs in no mail (one that code page cannot hold), which marks
    // nothing. A new search starts the list afresh.
    void Add(SearchMode mode, const std::optional<std::string>& word, SearchRule rule = SearchRule::Bytes);
    // The same with a mode number of mailcut::Serch (SerchNew, ...).
    void Add(int mode, const std::optional<std::string>& word);
    // The texts of the words, whatever their rule.
    const std::vector<std::string>& Words() const { return texts_; }
    const std::vector<SearchWord>& Entries() const { return words_; }

private:
    std::vector<SearchWord> words_;
    std::vector<std::string> texts_;
};
