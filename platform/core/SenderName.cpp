#include "platform/core/SenderName.h"

#include <vector>

#include "platform/core/ByteRules.h"
#include "platform/core/CharWalker.h"

namespace platform {

namespace {

struct Unit {
    std::size_t start, len;
    char ascii;  // the byte when the unit is one ASCII byte shown as ASCII, else 0
};

// The bytes of units [from, to), blanks around them dropped. With `quotes`
// (a phrase) the quotes of quoted strings go and a quoted pair inside them
// gives the unit after its backslash; without (a comment) every quoted pair
// is unescaped.
std::string Unquote(std::string_view text, const std::vector<Unit>& units, std::size_t from, std::size_t to,
                    bool quotes)
{
    std::string out;
    bool inQuote = false;
    for (std::size_t k = from; k < to; ++k) {
        const Unit& u = units[k];
        if (quotes && u.ascii == '"') {
            inQuote = !inQuote;
            continue;
        }
        if ((inQuote || !quotes) && u.ascii == '\\' && k + 1 < to)
            ++k;  // the quoted pair gives the unit after the backslash
        out.append(text.substr(units[k].start, units[k].len));
    }
    return std::string(TrimBlanks(out));
}

}  // namespace

std::string SenderName(std::string_view from)
{
    const std::string_view text = TrimBlanks(from);
    std::vector<Unit> units;
    CharWalker walker(ClassifyText(text));
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = walker.Step(text, i);
        units.push_back({i, len, walker.LastWasAscii() ? text[i] : '\0'});
        i += len;
    }
    const auto slice = [&](std::size_t a, std::size_t b) {  // units [a, b) as bytes
        if (a >= b)
            return std::string_view();
        return text.substr(units[a].start, units[b - 1].start + units[b - 1].len - units[a].start);
    };

    // Find '<' and the last '>' after it, and the first '(' and its closing
    // ')', outside quoted strings.
    bool inQuote = false;
    std::size_t lt = units.size(), gt = units.size(), open = units.size(), close = units.size();
    int depth = 0;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const char c = units[k].ascii;
        if (c == '\\' && (inQuote || depth > 0)) {
            ++k;
            continue;
        }
        if (c == '"' && depth == 0)
            inQuote = !inQuote;
        if (inQuote)
            continue;
        if (c == '(') {
            if (depth++ == 0 && open == units.size())
                open = k;
        } else if (c == ')' && depth > 0) {
            if (--depth == 0 && close == units.size())
                close = k;
        } else if (depth == 0 && c == '<' && lt == units.size()) {
            lt = k;
        } else if (depth == 0 && c == '>' && lt != units.size()) {
            gt = k;
        }
    }

    if (lt != units.size() && gt != units.size()) {
        std::string phrase = Unquote(text, units, 0, lt, true);
        if (!phrase.empty())
            return phrase;
        return std::string(TrimBlanks(slice(lt + 1, gt)));
    }
    if (open != units.size() && close == units.size() - 1) {
        std::string comment = Unquote(text, units, open + 1, close, false);
        if (!comment.empty())
            return comment;
        return std::string(TrimBlanks(slice(0, open)));
    }
    return std::string(text);
}

}  // namespace platform
