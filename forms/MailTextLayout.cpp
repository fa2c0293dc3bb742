/*
 * Holds a mail's bytes, indexes where each shown line starts, and decodes a line only when that
 * line is asked for. SetBytes and SetText both go through Show, which stores the bytes and
 * charset, re-marks search words when needed, rebuilds the line index and forgets the occurrence
 * last stepped to. Every later query reads starts_, shifts_ and bytes_. Marking joins two
 * searchers, marks_ over the bytes and shownMarks_ over UTF-8 text, and maps their byte ranges
 * onto UTF-16 units through the decoder's byte map. The static tab helpers turn a line into runs
 * and x positions through a caller's Measure.
 */
#include "forms/MailTextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/qt/Sjis.h"
#include "text/Decode.h"
#include "text/LineText.h"

namespace {

QString Text16(const std::u16string& units)
{
    return QString::fromStdU16String(units);
}

// A word of code page 932 bytes in UTF-8.
std::string Utf8Word(const std::string& cp932)
{
    return mailtext::DecodeDisplay(cp932, mailtext::TextCharset::Cp932);
}

}  // namespace

void MailTextLayout::SetBytes(std::string bytes)
{
    // The charset is classified once for the whole text, not line by line.
    const mailtext::TextCharset charset = mailtext::ClassifyText(bytes);
    Show(std::move(bytes), charset);
}

void MailTextLayout::SetText(std::string utf8)
{
    Show(std::move(utf8), mailtext::TextCharset::Utf8);
}

void MailTextLayout::Show(std::string bytes, mailtext::TextCharset charset)
{
    // remark is true when the text switches between UTF-8 and any other charset. Byte-rule words
    // are searched in their UTF-8 form only in a UTF-8 text, so their searched forms must be
    // rebuilt.
    const bool remark = (charset == mailtext::TextCharset::Utf8) != (charset_ == mailtext::TextCharset::Utf8);
    bytes_ = std::move(bytes);
    charset_ = charset;
    // The marks kept a view of the text that is now gone.
    shownMarks_.SetText({});
    // Shown-rule words are re-marked for every new text, because in UTF-8 shownMarks_ searches the
    // text itself. MarkWords runs after bytes_ and charset_ are set because it reads both.
    if (remark || !shownWords_.empty())
        MarkWords();
    // IndexLines reads charset_, so it must run after the charset is stored.
    IndexLines();
    found_.reset();
}

// Fills starts_ with the byte offset of every shown line, then the end offset, so line i covers
// [starts_[i], starts_[i+1]) including its line feed. Example: "ab\ncd" gives 0, 3, 5, which is
// two lines; "ab\n" gives 0, 3, 3, which has an empty last line after the feed. An empty text
// leaves starts_ as {0}, so LineCount is 0.
void MailTextLayout::IndexLines()
{
    using Jis = mailtext::Jis;
    starts_.assign(1, 0);
    shifts_.clear();
    const bool jis = charset_ == mailtext::TextCharset::Iso2022Jp;
    if (jis)
        shifts_.push_back(Jis::Ascii);
    maxLineBytes_ = 0;
    if (bytes_.empty())
        return;  // no line at all
    const char* data = bytes_.data();
    const std::size_t n = bytes_.size();
    std::size_t start = 0;
    while (start < n) {
        const void* lf = std::memchr(data + start, '\n', n - start);
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : n;
        // Cut a long line between characters; every line starts in ASCII.
        if (end - start > kMaxLineBytes) {
            const std::string_view text(data + start, end - start);
            mailtext::CharWalker walker(charset_);
            std::size_t pieceStart = 0;
            // Each turn cuts at most kMaxLineBytes after pieceStart, and the last piece is left
            // for the line feed to end. Example: a 2500-byte ASCII line gives pieces of 1024, 1024
            // and 452 bytes.
            while (text.size() - pieceStart > kMaxLineBytes) {
                std::size_t cut = pieceStart + kMaxLineBytes;
                // For UTF-8 the cut moves back onto a byte that starts a character. It stops at
                // pieceStart + 1, so a piece is never empty.
                if (charset_ == mailtext::TextCharset::Utf8) {
                    // Well-formed UTF-8 (ClassifyText checked it, or the
                    // message layer made it): every byte but a continuation
                    // byte starts a character.
                    while (cut > pieceStart + 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                        --cut;
                } else {
                    // One walker serves every cut of this line, and its Shift after a cut is
                    // recorded as the shift that the next piece starts in.
                    cut = walker.Advance(text, pieceStart, kMaxLineBytes);
                }
                starts_.push_back(start + cut);
                if (jis)
                    shifts_.push_back(walker.Shift());
                maxLineBytes_ = std::max(maxLineBytes_, cut - pieceStart);
                pieceStart = cut;
            }
            maxLineBytes_ = std::max(maxLineBytes_, text.size() - pieceStart);
        } else {
            maxLineBytes_ = std::max(maxLineBytes_, end - start);
        }
        if (!lf)
            break;
        // start skips the feed. The feed stays in the byte range of the line before it, where
        // LineBytes drops it and EndsWithLineFeed tests for it.
        start = end + 1;
        starts_.push_back(start);
        if (jis)
            shifts_.push_back(Jis::Ascii);
    }
    starts_.push_back(n);
}

mailtext::Jis MailTextLayout::LineShift(int line) const
{
    // shifts_ is empty for any charset but ISO-2022-JP. Otherwise the index is not checked, so
    // line must lie in [0, LineCount()).
    return shifts_.empty() ? mailtext::Jis::Ascii : shifts_[static_cast<std::size_t>(line)];
}

bool MailTextLayout::EndsWithLineFeed(int line) const
{
    const std::size_t begin = starts_[static_cast<std::size_t>(line)];
    const std::size_t end = starts_[static_cast<std::size_t>(line) + 1];
    // A line cut only for its length, or a last line with no trailing feed, ends on a byte other
    // than a line feed.
    return end > begin && bytes_[end - 1] == '\n';
}

std::string_view MailTextLayout::LineBytes(int line) const
{
    const std::size_t begin = starts_[static_cast<std::size_t>(line)];
    const std::size_t end = starts_[static_cast<std::size_t>(line) + 1];
    return std::string_view(bytes_).substr(begin, end - begin - (EndsWithLineFeed(line) ? 1 : 0));
}

QString MailTextLayout::LineText(int line) const
{
    // Lines outside the text give an empty string, so callers may pass -1 or LineCount().
    if (line < 0 || line >= LineCount())
        return QString();
    return Text16(mailtext::DecodeLine(LineBytes(line), charset_, LineShift(line)));
}

QString MailTextLayout::Text() const
{
    QString out;
    for (int i = 0; i < LineCount(); ++i) {
        out += LineText(i);
        if (EndsWithLineFeed(i))
            out += QLatin1Char('\n');
    }
    return out;
}

QString MailTextLayout::Text(Pos from, Pos to) const
{
    if (from == to)
        return QString();
    QString out;
    for (int line = from.line; line <= to.line; ++line) {
        const QString text = LineText(line);
        // Only the first line starts at from.col and only the last ends at to.col; lines in
        // between are taken whole. Example: lines "abc" (ending at a feed) and "de", from {0,1} to
        // {1,1}, give "bc\nd".
        const int a = line == from.line ? from.col : 0;
        const int b = line == to.line ? to.col : static_cast<int>(text.size());
        out += text.mid(a, b - a);
        if (line < to.line && EndsWithLineFeed(line))
            out += QLatin1Char('\n');
    }
    return out;
}

// Collects the occurrences that overlap the line's bytes (its feed excluded), works out which
// bytes they cover, and marks each decoded unit that has any covered byte.
QString MailTextLayout::MarkedLine(int line, std::vector<bool>& marked) const
{
    marked.clear();
    const std::size_t begin = starts_[static_cast<std::size_t>(line)];
    const std::string_view piece = LineBytes(line);
    const std::size_t end = begin + piece.size();
    const std::vector<WordMarks::Occurrence> found =
        NoMarks() || piece.empty() ? std::vector<WordMarks::Occurrence>() : OccurrencesIn(begin, end);
    if (found.empty())
        return Text16(mailtext::DecodeLine(piece, charset_, LineShift(line)));
    // Which bytes of the piece lie inside an occurrence.
    std::vector<int> depth(piece.size() + 1, 0);
    // Each occurrence, clipped to the line, adds 1 at its first byte and subtracts 1 just past its
    // last, so a running sum is positive exactly on covered bytes, overlaps included. Example:
    // occurrences [2,4) and [4,6) give +1 at 2, +1 and −1 at 4, and −1 at 6, so bytes 2 to 5 are
    // inside.
    for (const WordMarks::Occurrence& o : found) {
        // An occurrence that starts before the line or ends after it is clipped to the line. One
        // that lies outside the line gives a >= b and is skipped.
        const std::size_t a = std::max(o.start, begin) - begin;
        const std::size_t b = std::min(o.end, end) - begin;
        if (a < b) {
            ++depth[a];
            --depth[b];
        }
    }
    std::vector<char> inside(piece.size());
    int running = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        running += depth[i];
        inside[i] = running > 0;
    }
    const mailtext::LineText decoded = mailtext::DecodeLineWithBytes(piece, charset_, LineShift(line));
    marked.assign(static_cast<std::size_t>(decoded.text.size()), false);
    // A unit is marked when any byte of its [byteBegin, byteEnd) range is inside, so a character
    // only partly covered is still marked.
    for (std::size_t k = 0; k < marked.size(); ++k) {
        for (std::size_t b = decoded.byteBegin[k]; b < decoded.byteEnd[k] && b < inside.size(); ++b) {
            if (inside[b]) {
                marked[k] = true;
                break;
            }
        }
    }
    return Text16(decoded.text);
}

// Merges consecutive marked units into runs. Example: units 2, 3, 4 and 7 marked give [2,5) and
// [7,8).
std::vector<std::pair<int, int>> MailTextLayout::MarkedRuns(int line) const
{
    std::vector<std::pair<int, int>> runs;
    if (line < 0 || line >= LineCount())
        return runs;
    std::vector<bool> marked;
    MarkedLine(line, marked);
    for (int k = 0; k < static_cast<int>(marked.size()); ++k) {
        if (!marked[static_cast<std::size_t>(k)])
            continue;
        if (!runs.empty() && runs.back().second == k)
            runs.back().second = k + 1;
        else
            runs.emplace_back(k, k + 1);
    }
    return runs;
}

void MailTextLayout::SetWords(const std::vector<std::string>& words)
{
    // Every word given here is treated as a byte-rule word, so any shown-rule words are dropped.
    words_ = words;
    shownWords_.clear();
    MarkWords();
}

void MailTextLayout::SetWords(const std::vector<SearchWord>& words)
{
    words_.clear();
    shownWords_.clear();
    for (const SearchWord& word : words)
        (word.rule == SearchRule::Shown ? shownWords_ : words_).push_back(word.text);
    MarkWords();
}

// Rebuilds both searchers from words_ and shownWords_ for the current charset. In a UTF-8 text,
// byte-rule words are converted from code page 932 to UTF-8, and shown-rule words go to
// shownMarks_, which searches the text itself. In other charsets shownMarks_ is emptied, and each
// shown-rule word that EncodeSearchWord can encode joins the byte words; a word it cannot encode
// is dropped.
void MailTextLayout::MarkWords()
{
    std::vector<std::string> bytes = words_;
    const bool utf8Text = charset_ == mailtext::TextCharset::Utf8;
    if (utf8Text) {
        for (std::string& word : bytes)
            word = Utf8Word(word);
        shownMarks_.SetText(bytes_);
        shownMarks_.SetWords(shownWords_);
    } else {
        // Stored bytes: a shown-rule word is marked by its code page 932
        // form, as the byte rule marks it.
        shownMarks_.SetWords({});
        for (const std::string& word : shownWords_) {
            if (std::optional<std::string> cp932 = platform::EncodeSearchWord(QString::fromStdString(word)))
                bytes.push_back(*cp932);
        }
    }
    marks_.SetWords(bytes);
    // The occurrence last stepped to may not belong to the new words, so stepping starts over.
    found_.reset();
}

namespace {
// Reading order of occurrences: by start byte, then by end byte.
bool Before(const WordMarks::Occurrence& a, const WordMarks::Occurrence& b)
{
    return a.start < b.start || (a.start == b.start && a.end < b.end);
}

// Of two candidates for the next occurrence after current (each found with
// wrapping), the nearer one in reading order.
std::optional<WordMarks::Occurrence> Nearer(const std::optional<WordMarks::Occurrence>& a,
                                           const std::optional<WordMarks::Occurrence>& b,
                                           const std::optional<WordMarks::Occurrence>& current, bool forward)
{
    // If one candidate is missing the other is taken; if both are missing the result is empty.
    if (!a || !b)
        return a ? a : b;
    auto ahead = [&](const WordMarks::Occurrence& o) {
        return !current || (forward ? Before(*current, o) : Before(o, *current));
    };
    // A candidate ahead of current in the stepping direction beats one that only wrapped round. If
    // both lie on the same side, the earlier one wins going forward and the later one going
    // backward. Example, forward from byte 100: candidates at 40 and 150 give 150, and candidates
    // at 120 and 150 give 120.
    if (ahead(*a) != ahead(*b))
        return ahead(*a) ? a : b;
    return (forward ? Before(*a, *b) : Before(*b, *a)) ? a : b;
}
}  // namespace

// Merges the occurrences that both searchers find in [begin, end). Only when shown marks exist is
// the list sorted and are equal entries dropped.
std::vector<WordMarks::Occurrence> MailTextLayout::OccurrencesIn(std::size_t begin, std::size_t end) const
{
    std::vector<WordMarks::Occurrence> all = marks_.Occurrences(bytes_, begin, end);
    if (!shownMarks_.Empty()) {
        const std::vector<WordMarks::Occurrence> shown = shownMarks_.Occurrences(begin, end);
        all.insert(all.end(), shown.begin(), shown.end());
        std::sort(all.begin(), all.end(), Before);
        all.erase(std::unique(all.begin(), all.end()), all.end());
    }
    return all;
}

std::optional<MailTextLayout::Span> MailTextLayout::Next()
{
    // Each searcher finds its own next occurrence after found_; Nearer chooses between the two,
    // and Found records the choice.
    return Found(Nearer(marks_.Next(bytes_, found_), shownMarks_.Next(found_), found_, true));
}

std::optional<MailTextLayout::Span> MailTextLayout::Previous()
{
    return Found(Nearer(marks_.Previous(bytes_, found_), shownMarks_.Previous(found_), found_, false));
}

// found_ changes only when an occurrence was found.
std::optional<MailTextLayout::Span> MailTextLayout::Found(const std::optional<WordMarks::Occurrence>& occurrence)
{
    if (!occurrence)
        return std::nullopt;
    found_ = occurrence;
    return Span{PosOfByte(occurrence->start, false), PosOfByte(occurrence->end, true)};
}

MailTextLayout::Pos MailTextLayout::PosOfByte(std::size_t byte, bool end) const
{
    // The line that holds the byte (for an end, the byte before it).
    const std::size_t probe = end && byte > 0 ? byte - 1 : byte;
    const auto first = starts_.begin();
    const auto last = starts_.begin() + LineCount();
    Pos pos;
    pos.line = std::max(0, static_cast<int>(std::upper_bound(first, last, probe) - first) - 1);
    const std::size_t begin = starts_[static_cast<std::size_t>(pos.line)];
    const mailtext::LineText decoded = mailtext::DecodeLineWithBytes(LineBytes(pos.line), charset_, LineShift(pos.line));
    // rel is clamped at zero, so a byte before the line's start maps to the line's first column.
    const std::size_t rel = byte - std::min(byte, begin);
    const int units = static_cast<int>(decoded.text.size());
    // The start column is the first unit whose bytes end past rel, so a byte inside a multi-byte
    // character maps to that character. Past every unit, the column is the line's length.
    if (!end) {
        pos.col = units;
        for (int k = 0; k < units; ++k) {
            if (decoded.byteEnd[static_cast<std::size_t>(k)] > rel) {
                pos.col = k;
                break;
            }
        }
    } else {
        // The end column falls just after the last unit that starts before rel; if no unit does,
        // it is 0.
        pos.col = 0;
        for (int k = units - 1; k >= 0; --k) {
            if (decoded.byteBegin[static_cast<std::size_t>(k)] < rel) {
                pos.col = k + 1;
                break;
            }
        }
    }
    return pos;
}

// Splits the text at each tab into runs, tabs excluded, and gives each run its x. After a run, x
// moves to the next multiple of tabWidth strictly past the run's end. Example, tabWidth 80:
// "ab\tc" with "ab" 20 wide gives [0,2) at 0 and [3,4) at 80. There is always at least one run,
// even for empty text, which Width and ColumnX rely on.
std::vector<MailTextLayout::Run> MailTextLayout::TabRuns(const QString& text, const Measure& measure)
{
    std::vector<Run> runs;
    double x = 0;
    int first = 0;
    const int n = static_cast<int>(text.size());
    for (int i = 0; i <= n; ++i) {
        if (i < n && text[i] != QLatin1Char('\t'))
            continue;
        runs.push_back(Run{first, i, x});
        if (i < n) {
            x += measure.advance(text.mid(first, i - first));
            // A run ending exactly on a stop still moves a whole tab further: x = 80 becomes 160.
            x = (std::floor(x / measure.tabWidth) + 1) * measure.tabWidth;
        }
        first = i + 1;
    }
    return runs;
}

double MailTextLayout::Width(const QString& text, const Measure& measure)
{
    const Run last = TabRuns(text, measure).back();
    return last.x + measure.advance(text.mid(last.first, last.end - last.first));
}

// The first run that ends at or past col holds it. A col on a tab equals the end of the run before
// that tab, so it gets the tab's left edge.
double MailTextLayout::ColumnX(const QString& text, int col, const Measure& measure)
{
    col = std::clamp(col, 0, static_cast<int>(text.size()));
    for (const Run& run : TabRuns(text, measure)) {
        if (col <= run.end)
            return run.x + measure.advance(text.mid(run.first, col - run.first));
    }
    return 0;  // not reached: the last run ends at the end of the text
}

// Binary-searches columns 0 to size for the first one whose unit's middle (halfway between its
// left edge and the next) is at or right of x. Example: "ab" with each letter 10 wide has middles
// 5 and 15, so x = 12 gives column 1. An x past every middle gives the text's length.
int MailTextLayout::ColumnAt(const QString& text, double x, const Measure& measure)
{
    int lo = 0;
    int hi = static_cast<int>(text.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const double middle = (ColumnX(text, mid, measure) + ColumnX(text, mid + 1, measure)) / 2;
        if (middle < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
