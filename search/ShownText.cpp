#include "search/ShownText.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/utf8.h>

#include "message/Charset.h"

namespace search {
namespace {

const icu::Normalizer2& Folding()
{
    static const icu::Normalizer2* const instance = [] {
        UErrorCode error = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFKCCasefoldInstance(error);
        if (U_FAILURE(error) || !n)
            throw std::runtime_error("ICU NFKC_Casefold data missing");
        return n;
    }();
    return *instance;
}

void AppendValid(std::string_view utf8, std::string& out)
{
    // Room made here, growing geometrically: the sink's own hint reserves
    // exactly, which on a long store would copy it for every mail.
    if (out.capacity() - out.size() < utf8.size())
        out.reserve(std::max(out.capacity() * 2, out.size() + utf8.size()));
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode error = U_ZERO_ERROR;
    Folding().normalizeUTF8(0, icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())), sink, nullptr,
                            error);
    if (U_FAILURE(error))
        throw std::runtime_error("NFKC_Casefold failed");
}

// Text over 2 GiB is taken in pieces cut at line feeds (ICU lengths are
// 32-bit); a line feed is a boundary of the normalisation.
void AppendPieces(std::string_view utf8, std::string& out)
{
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    while (utf8.size() > kPiece) {
        std::size_t cut = utf8.rfind('\n', kPiece);
        cut = cut == std::string_view::npos ? kPiece : cut + 1;
        while (cut < utf8.size() && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            ++cut;
        AppendValid(utf8.substr(0, cut), out);
        utf8.remove_prefix(cut);
    }
    AppendValid(utf8, out);
}

}  // namespace

void AppendShownForm(std::string_view utf8, std::string& out)
{
    if (message::IsUtf8(utf8))
        AppendPieces(utf8, out);
    else
        AppendPieces(message::ValidUtf8(utf8), out);
}

std::string ShownForm(std::string_view utf8)
{
    std::string out;
    AppendShownForm(utf8, out);
    return out;
}

ShownWord ShownWordOf(std::string_view utf8)
{
    ShownWord word;
    if (!message::IsUtf8(utf8)) {
        word.kind = ShownWord::Kind::Invalid;
        return word;
    }
    word.form = ShownForm(utf8);
    if (word.form.empty())
        word.kind = ShownWord::Kind::Empty;
    else if (word.form.find_first_of("\r\n") != std::string::npos)
        word.kind = ShownWord::Kind::LineBreak;
    else
        word.kind = ShownWord::Kind::Word;
    return word;
}

namespace {

// One line cut into runs that normalise on their own (each starts at a
// boundary of the normalisation), with where each run's form starts.
struct Segments {
    std::vector<std::size_t> sourceStart;  // in the line; then the line's end
    std::vector<std::size_t> formStart;    // in form; then form's end
    std::string form;
};

Segments Segment(std::string_view line)
{
    const icu::Normalizer2& n = Folding();
    Segments s;
    std::size_t runStart = 0;
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(line.size());
    auto flush = [&](std::size_t end) {
        if (end <= runStart)
            return;
        s.sourceStart.push_back(runStart);
        s.formStart.push_back(s.form.size());
        AppendValid(line.substr(runStart, end - runStart), s.form);
        runStart = end;
    };
    while (i < length) {
        const std::int32_t at = i;
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(line.data()), i, length, c);
        if (at > 0 && c >= 0 && n.hasBoundaryBefore(c))
            flush(static_cast<std::size_t>(at));
    }
    flush(line.size());
    s.sourceStart.push_back(line.size());
    s.formStart.push_back(s.form.size());
    return s;
}

// The run that holds byte `at` of the form.
std::size_t RunOf(const Segments& s, std::size_t at)
{
    const auto it = std::upper_bound(s.formStart.begin(), s.formStart.end() - 1, at);
    return static_cast<std::size_t>(it - s.formStart.begin()) - 1;
}

void FindInLine(std::string_view line, std::size_t offset, std::string_view form, std::vector<ShownSpan>& out)
{
    // Most lines hold no occurrence: one normalisation of the line tells.
    std::string whole;
    AppendValid(line, whole);
    if (whole.find(form) == std::string::npos)
        return;
    const Segments s = Segment(line);
    for (std::size_t at = s.form.find(form); at != std::string::npos; at = s.form.find(form, at + 1)) {
        const std::size_t first = RunOf(s, at);
        const std::size_t last = RunOf(s, at + form.size() - 1);
        const ShownSpan span{offset + s.sourceStart[first], offset + s.sourceStart[last + 1]};
        if (out.empty() || !(out.back() == span))
            out.push_back(span);
    }
}

}  // namespace

std::vector<ShownSpan> FindShown(std::string_view text, std::string_view form)
{
    std::vector<ShownSpan> out;
    if (form.empty())
        return out;
    const std::string valid = message::IsUtf8(text) ? std::string() : message::ValidUtf8(text);
    // Ill-formed bytes become U+FFFD: spans are then of the mended text,
    // which has the text's length only where the text is well-formed.
    const std::string_view t = valid.empty() ? text : std::string_view(valid);
    std::size_t begin = 0;
    while (begin <= t.size()) {
        std::size_t end = t.find('\n', begin);
        if (end == std::string_view::npos)
            end = t.size();
        if (end > begin)
            FindInLine(t.substr(begin, end - begin), begin, form, out);
        begin = end + 1;
    }
    return out;
}

}  // namespace search
