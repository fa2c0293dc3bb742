#pragma once
// What the text pane shows, without the widget: the mail's bytes as they
// are, their display charset picked once (ClassifyText: ISO-2022-JP, UTF-8
// or code page 932) or given as UTF-8 (text the message layer decoded), cut
// into shown lines, and only the lines asked for decoded (by the mail-text
// module, text/LineText.h), so a body of tens of megabytes is laid out at
// once. Lines are cut at line feeds; a line longer than kMaxLineBytes is
// shown as several lines, cut between characters (CharWalker), each piece
// starting with the ISO-2022-JP shift in effect where it was cut.
//
// A position is a shown line and a UTF-16 unit of its decoded text. Search
// words: every shown character that any byte of an occurrence of a given
// word belongs to is marked; only the lines asked for are searched, and only
// a line with an occurrence is decoded with its byte map. Next and Previous
// step through the occurrences, wrapping round.
//
// Tabs: a tab moves the text to the next multiple of kTabColumns spaces
// (TabRuns); painting and hit-testing both measure through it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "model/SearchWords.h"
#include "model/WordMarks.h"
#include "search/ShownMarks.h"
#include "text/CharWalker.h"
#include "text/TextCharset.h"

class MailTextLayout {
public:
    static constexpr std::size_t kMaxLineBytes = 1024;
    static constexpr int kTabColumns = 8;

    struct Pos {
        int line = 0;
        int col = 0;  // UTF-16 unit of the line's text
        bool operator<(const Pos& o) const { return line < o.line || (line == o.line && col < o.col); }
        bool operator==(const Pos& o) const { return line == o.line && col == o.col; }
    };
    // Where an occurrence shows: from its first marked unit to just after its last.
    struct Span {
        Pos from, to;
    };

    // Stored bytes in their display charset, or (SetText) text already
    // decoded to UTF-8. Forgets the occurrence last stepped to.
    void SetBytes(std::string bytes);
    void SetText(std::string utf8);

    int LineCount() const { return static_cast<int>(starts_.size()) - 1; }
    mailtext::TextCharset Charset() const { return charset_; }
    // The bytes of the longest shown line (at most kMaxLineBytes but for a
    // last piece that cannot be cut).
    std::size_t MaxLineBytes() const { return maxLineBytes_; }
    // Where a shown line starts in the bytes (LineStart(LineCount()) is the end).
    std::size_t LineStart(int line) const { return starts_[static_cast<std::size_t>(line)]; }
    // The ISO-2022-JP shift the line starts in (ASCII for other charsets).
    mailtext::Jis LineShift(int line) const;
    // Whether the line ends at a line feed (not cut only for its length).
    bool EndsWithLineFeed(int line) const;
    // A line's text, without its line feed; empty outside the text.
    QString LineText(int line) const;
    // The whole text, decoded: the lines joined by line feeds, where a line
    // was cut only for its length no line break.
    QString Text() const;
    // The text from one position to another (from <= to), as Text joins it.
    QString Text(Pos from, Pos to) const;

    // The shown position of a byte: its line and the first unit that ends
    // past it (`end`: the position just after the last unit that starts
    // before it).
    Pos PosOfByte(std::size_t byte, bool end) const;

    // The words whose occurrences are marked (code page 932 bytes; in a
    // UTF-8 text their UTF-8 forms are marked).
    void SetWords(const std::vector<std::string>& words);
    // Words with their rules: byte-rule words as above; a word of the rule
    // of what the viewer shows is marked in a UTF-8 text where its compared
    // form occurs (NFKC, case folded, within a line), and in stored bytes by
    // its code page 932 form, ASCII letters folded.
    void SetWords(const std::vector<SearchWord>& words);
    // The next (previous) occurrence after (before) the one last stepped
    // to, wrapping round; std::nullopt, and nothing changes, when there is
    // none.
    std::optional<Span> Next();
    std::optional<Span> Previous();
    // The line's text as painted and which of its units are marked (empty
    // when no word occurs on it).
    QString MarkedLine(int line, std::vector<bool>& marked) const;
    // The marked units of a line as runs [first, end).
    std::vector<std::pair<int, int>> MarkedRuns(int line) const;

    // How wide a piece of text (without tabs) is, and how far apart tab
    // stops are (TabWidth of the width of a space).
    struct Measure {
        std::function<double(const QString&)> advance;
        double tabWidth = 0;
    };
    static double TabWidth(double spaceWidth) { return spaceWidth * kTabColumns; }
    // The pieces of a line between its tabs, each at the x it starts at: a
    // tab moves to the next tab stop after the end of the piece before it.
    struct Run {
        int first = 0, end = 0;  // units [first, end) of the text
        double x = 0;
    };
    static std::vector<Run> TabRuns(const QString& text, const Measure& measure);
    // The width of the whole line.
    static double Width(const QString& text, const Measure& measure);
    // The x of the left edge of unit col (the end of the text past it).
    static double ColumnX(const QString& text, int col, const Measure& measure);
    // The column nearest x: the first whose middle lies right of it.
    static int ColumnAt(const QString& text, double x, const Measure& measure);

private:
    void Show(std::string bytes, mailtext::TextCharset charset);
    void IndexLines();
    void MarkWords();
    std::optional<Span> Found(const std::optional<WordMarks::Occurrence>& occurrence);
    std::vector<WordMarks::Occurrence> OccurrencesIn(std::size_t begin, std::size_t end) const;
    bool NoMarks() const { return marks_.Empty() && shownMarks_.Empty(); }
    std::string_view LineBytes(int line) const;

    std::string bytes_;
    std::vector<std::string> words_;  // as given (code page 932)
    std::vector<std::string> shownWords_;  // of the shown rule, as typed (UTF-8)
    search::ShownMarks shownMarks_;        // theirs, in a UTF-8 text
    mailtext::TextCharset charset_ = mailtext::TextCharset::Cp932;
    std::vector<std::size_t> starts_{0};  // start of every shown line, then the end
    // The ISO-2022-JP shift at the start of each shown line (ASCII for every
    // line but the second and later pieces of a long one); empty for other
    // charsets.
    std::vector<mailtext::Jis> shifts_;
    std::size_t maxLineBytes_ = 0;
    WordMarks marks_;
    std::optional<WordMarks::Occurrence> found_;  // the occurrence last stepped to
};
