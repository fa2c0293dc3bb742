#pragma once
// The compared form of the search by what the viewer shows: Unicode NFKC
// with full case folding (ICU's NFKC_Casefold, which also drops default
// ignorables such as U+FEFF), so ＰＯＳ, POS and pos compare equal, and so do
// ｼｽﾃﾑ and システム, Ä and ä. A line feed stays a line feed: no word that
// holds none is found across one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// Appends the compared form of UTF-8 text to out; bytes that are not
// well-formed UTF-8 are taken as U+FFFD.
void AppendShownForm(std::string_view utf8, std::string& out);
std::string ShownForm(std::string_view utf8);

// What a search word becomes under the rule.
struct ShownWord {
    enum class Kind {
        Word,       // form holds the compared form
        Empty,      // the word normalises to nothing (U+FEFF, combining marks alone...)
        Invalid,    // not well-formed UTF-8 (a lone surrogate among them): it matches nothing
        LineBreak,  // it holds a line break, which no shown text bridges: it matches nothing
    };
    Kind kind = Kind::Empty;
    std::string form;
};
ShownWord ShownWordOf(std::string_view utf8);

// One occurrence of a word in a UTF-8 text: bytes [start, end) of the text,
// widened to whole characters (and to whole runs that compose together,
// such as ｶﾞ).
struct ShownSpan {
    std::size_t start, end;
    bool operator==(const ShownSpan&) const = default;
};
// Every occurrence of the compared form `form` in text, line by line,
// ordered by start; overlapping ones each count ("aa" twice in "aaa").
std::vector<ShownSpan> FindShown(std::string_view text, std::string_view form);

}  // namespace search
