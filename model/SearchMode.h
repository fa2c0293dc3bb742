#pragma once
// How a search combines with the hits so far, and by which rule it
// compares; one type from the search buttons and tavix-cli to the model.
#include <optional>

enum class SearchMode {
    New,  // the hit threads become those containing the word
    And,  // keep only the hit threads that also contain the word
    Or,   // add the threads containing the word to the hits
};

enum class SearchRule {
    Bytes,  // the code page 932 bytes of the record, ASCII letters folded
    Shown,  // what the viewer shows, NFKC and case folded, within a line
};

// The mode numbers of mailcut::Serch (SerchNew, SerchAnd, SerchOr).
int SerchModeNumber(SearchMode mode);
// The mode of such a number; std::nullopt for any other number.
std::optional<SearchMode> SearchModeOfNumber(int serchMode);
