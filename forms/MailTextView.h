#pragma once
// The read-only text pane of the viewer and the result window. It keeps the
// mail's bytes as they are, picks their display charset once (ClassifyText:
// ISO-2022-JP, UTF-8 or code page 932) and decodes only the lines it paints,
// so a body of tens of megabytes shows at once. Lines are cut at line feeds;
// a line longer than kMaxLineBytes is shown as several lines, cut between
// characters (CharWalker), each piece starting with the ISO-2022-JP shift in
// effect where it was cut. Text can be selected with the mouse and copied.
//
// Search words: every shown character that any byte of an occurrence of a
// given word belongs to is marked (on a yellow ground). Only the lines on
// screen are searched, and only a line with an occurrence is decoded with
// its byte map. FindNext and FindPrevious select the next or previous
// occurrence and scroll to it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>

#include "platform/core/CharWalker.h"
#include "platform/core/TextCharset.h"
#include "model/WordMarks.h"

class MailTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr std::size_t kMaxLineBytes = 1024;

    explicit MailTextView(QWidget* parent = nullptr);

    // Shows the text from its first line, nothing selected: stored bytes in
    // their display charset, or (SetText) text already decoded to UTF-8.
    void SetBytes(std::string bytes);
    void SetText(std::string utf8);
    void Clear();

    int LineCount() const { return static_cast<int>(starts_.size()) - 1; }
    platform::TextCharset Charset() const { return charset_; }
    QString LineText(int line) const;
    // The whole text, decoded (lines joined by line feeds).
    QString Text() const;
    int FirstVisibleLine() const;

    // The words whose occurrences are marked (code page 932 bytes; in a
    // UTF-8 text their UTF-8 forms are marked).
    void SetWords(const std::vector<std::string>& words);
    // Select the next (previous) occurrence after (before) the one last
    // found, wrapping round; false, and nothing changes, when there is none.
    bool FindNext();
    bool FindPrevious();
    // The marked characters of a line: runs [first, end) of its UTF-16 units.
    std::vector<std::pair<int, int>> MarkedRuns(int line) const;

    void SelectAll();
    QString SelectedText() const;
    void Copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Pos {
        int line = 0;
        int col = 0;
        bool operator<(const Pos& o) const { return line < o.line || (line == o.line && col < o.col); }
        bool operator==(const Pos& o) const { return line == o.line && col == o.col; }
    };

    void IndexLines();
    platform::CharWalker::Jis LineShift(int line) const;
    bool EndsWithLineFeed(int line) const;
    void UpdateScrollBars();
    int LineHeight() const;
    double ColumnX(const QString& text, int col) const;
    Pos HitTest(QPoint point) const;
    // The line's text as painted and, when any word occurs on it, which
    // units are marked (empty when none).
    QString MarkedLine(int line, std::vector<bool>& marked) const;
    // The shown position of a byte: its line and the first unit that ends
    // past it (`end`: the position just after the last unit that starts
    // before it).
    Pos PosOfByte(std::size_t byte, bool end) const;
    bool Select(const std::optional<WordMarks::Occurrence>& occurrence);

    void Show(std::string bytes, platform::TextCharset charset);
    void MarkWords();

    std::string bytes_;
    std::vector<std::string> words_;  // as given (code page 932)
    platform::TextCharset charset_ = platform::TextCharset::Cp932;
    std::vector<std::size_t> starts_{0};  // start of every shown line, then the end
    // The ISO-2022-JP shift at the start of each shown line (ASCII for every
    // line but the second and later pieces of a long one); empty for other
    // charsets.
    std::vector<platform::CharWalker::Jis> shifts_;
    std::size_t maxLineBytes_ = 0;
    double widest_ = 0;                   // widest line painted so far, in pixels
    Pos anchor_, cursor_;
    bool selecting_ = false;
    WordMarks marks_;
    std::optional<WordMarks::Occurrence> found_;  // the occurrence F3 last went to
};
