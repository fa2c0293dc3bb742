#pragma once
// The words whose occurrences a text pane marks: the word of the last new
// search and of every AND or OR search after it. The result window keeps
// one list for all searches, a viewer one for the searches that ran over its
// log.
#include <optional>
#include <string>
#include <vector>

class SearchWords {
public:
    // A search ran in mode (SerchNew, SerchAnd, SerchOr). word: its code
    // page 932 bytes, or std::nullopt for a word that occurs in no mail (one
    // that code page cannot hold), which marks nothing. A new search starts
    // the list afresh.
    void Add(int mode, const std::optional<std::string>& word);
    const std::vector<std::string>& Words() const { return words_; }

private:
    std::vector<std::string> words_;
};
