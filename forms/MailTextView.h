#pragma once
// The read-only text pane of the viewer and the result window. It keeps the
// mail's Shift-JIS bytes as they are and decodes only the lines it paints,
// so a body of tens of megabytes shows at once. Lines are cut at line feeds;
// a line longer than kMaxLineBytes is shown as several lines (cut between
// characters). Text can be selected with the mouse and copied.
#include <string>
#include <vector>

#include <QAbstractScrollArea>

class MailTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr std::size_t kMaxLineBytes = 1024;

    explicit MailTextView(QWidget* parent = nullptr);

    // Shows the text from its first line, nothing selected.
    void SetBytes(std::string bytes);
    void Clear();

    int LineCount() const { return static_cast<int>(starts_.size()) - 1; }
    QString LineText(int line) const;
    // The whole text, decoded (lines joined by line feeds).
    QString Text() const;
    int FirstVisibleLine() const;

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
    bool EndsWithLineFeed(int line) const;
    void UpdateScrollBars();
    int LineHeight() const;
    double ColumnX(const QString& text, int col) const;
    Pos HitTest(QPoint point) const;

    std::string bytes_;
    std::vector<std::size_t> starts_{0};  // start of every shown line, then the end
    std::size_t maxLineBytes_ = 0;
    double widest_ = 0;                   // widest line painted so far, in pixels
    Pos anchor_, cursor_;
    bool selecting_ = false;
};
