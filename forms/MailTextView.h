#pragma once
// The read-only text pane of the viewer and the result window: it paints
// the lines of a MailTextLayout (which keeps the bytes, cuts the lines,
// decodes only the lines asked for and marks the search words), scrolls,
// and lets text be selected with the mouse and copied. A body of tens of
// megabytes shows at once, as only the lines on screen are decoded.
//
// Search words: every shown character that any byte of an occurrence of a
// given word belongs to is marked (on a yellow ground). FindNext and
// FindPrevious select the next or previous occurrence and scroll to it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/SearchWords.h"

#include <QAbstractScrollArea>

#include "forms/MailTextLayout.h"

class MailTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr std::size_t kMaxLineBytes = MailTextLayout::kMaxLineBytes;

    explicit MailTextView(QWidget* parent = nullptr);

    // Shows the text from its first line, nothing selected: stored bytes in
    // their display charset, or (SetText) text already decoded to UTF-8.
    void SetBytes(std::string bytes);
    void SetText(std::string utf8);
    void Clear();

    int LineCount() const { return layout_.LineCount(); }
    mailtext::TextCharset Charset() const { return layout_.Charset(); }
    QString LineText(int line) const { return layout_.LineText(line); }
    // The whole text, decoded (lines joined by line feeds).
    QString Text() const { return layout_.Text(); }
    int FirstVisibleLine() const;

    // The words whose occurrences are marked (code page 932 bytes; in a
    // UTF-8 text their UTF-8 forms are marked).
    void SetWords(const std::vector<std::string>& words);
    // Words with the rule each was searched by (MailTextLayout::SetWords).
    void SetWords(const std::vector<SearchWord>& words);
    // Select the next (previous) occurrence after (before) the one last
    // found, wrapping round; false, and nothing changes, when there is none.
    bool FindNext();
    bool FindPrevious();
    // The marked characters of a line: runs [first, end) of its UTF-16 units.
    std::vector<std::pair<int, int>> MarkedRuns(int line) const { return layout_.MarkedRuns(line); }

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
    using Pos = MailTextLayout::Pos;

    void Shown();
    void UpdateScrollBars();
    int LineHeight() const;
    // The widths of the current font, tabs included.
    MailTextLayout::Measure Measure() const;
    Pos HitTest(QPoint point) const;
    bool Select(const std::optional<MailTextLayout::Span>& span);

    MailTextLayout layout_;
    double widest_ = 0;                   // widest line painted so far, in pixels
    Pos anchor_, cursor_;
    bool selecting_ = false;
};
