#include "model/SearchWords.h"

#include <algorithm>

#include "model/mailcut.h"

void SearchWords::Add(int mode, const std::optional<std::string>& word)
{
    if (mode == SerchNew)
        words_.clear();
    if (word && !word->empty() && std::find(words_.begin(), words_.end(), *word) == words_.end())
        words_.push_back(*word);
}
