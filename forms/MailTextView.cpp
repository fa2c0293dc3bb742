/*
 * Paints a MailTextLayout in a scroll area and handles selection, search stepping and copying. The
 * vertical scroll bar counts lines, so its value is the first visible line; the horizontal one
 * counts pixels. anchor_ and cursor_ bound the selection in layout positions. Clicks, drags,
 * SelectAll and a found occurrence set them; paintEvent highlights between them and Copy reads the
 * text between them. Every width comes from the widget's font through Measure, so painting,
 * hit-testing and scrolling to an occurrence agree.
 */
#include "forms/MailTextView.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int kMargin = 3;
const QColor kMarkColor(255, 230, 0);  // the ground of a search word's characters

}  // namespace

MailTextView::MailTextView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateScrollBars();
}

void MailTextView::SetBytes(std::string bytes)
{
    layout_.SetBytes(std::move(bytes));
    Shown();
}

void MailTextView::SetText(std::string utf8)
{
    layout_.SetText(std::move(utf8));
    Shown();
}

// A new text puts the selection at the start, forgets the widest line painted so far, recomputes
// the ranges and scrolls to the top left.
void MailTextView::Shown()
{
    anchor_ = cursor_ = Pos{};
    widest_ = 0;
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void MailTextView::Clear()
{
    SetBytes(std::string());
}

void MailTextView::SetWords(const std::vector<std::string>& words)
{
    layout_.SetWords(words);
    viewport()->update();
}

void MailTextView::SetWords(const std::vector<SearchWord>& words)
{
    layout_.SetWords(words);
    viewport()->update();
}

bool MailTextView::FindNext()
{
    return Select(layout_.Next());
}

bool MailTextView::FindPrevious()
{
    return Select(layout_.Previous());
}

bool MailTextView::Select(const std::optional<MailTextLayout::Span>& span)
{
    if (!span)
        return false;
    // The occurrence becomes the selection, from its start to its end.
    anchor_ = span->from;
    cursor_ = span->to;
    // Scroll the occurrence into view, a third from the top, unless it is there.
    const int visible = std::max(1, viewport()->height() / LineHeight());
    const int top = FirstVisibleLine();
    if (anchor_.line < top || cursor_.line >= top + visible)
        verticalScrollBar()->setValue(anchor_.line - visible / 3);
    const double x = MailTextLayout::ColumnX(LineText(anchor_.line), anchor_.col, Measure());
    const int left = horizontalScrollBar()->value();
    const int width = viewport()->width() - 2 * kMargin;
    // x is in content pixels. When it lies outside the visible width, the view scrolls so the
    // occurrence starts a third of the way in, never below 0.
    if (x < left || x > left + width)
        horizontalScrollBar()->setValue(std::max(0, static_cast<int>(x) - width / 3));
    viewport()->update();
    return true;
}

int MailTextView::FirstVisibleLine() const
{
    return verticalScrollBar()->value();
}

int MailTextView::LineHeight() const
{
    // At least 1, because the number of visible lines is found by dividing by this value.
    return std::max(1, QFontMetrics(font()).lineSpacing());
}

MailTextLayout::Measure MailTextView::Measure() const
{
    const QFontMetricsF fm(font());
    return {[fm](const QString& text) { return fm.horizontalAdvance(text); },
            MailTextLayout::TabWidth(fm.horizontalAdvance(QLatin1Char(' ')))};
}

void MailTextView::UpdateScrollBars()
{
    // Only fully visible lines count. The range lets the last line reach the bottom: 100 lines
    // with 30 visible give 0 to 70.
    const int visible = std::max(1, viewport()->height() / LineHeight());
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - visible));
    // Wide enough for the longest line: bytes times the width of a
    // half-width character (a double-byte character is about two), and at
    // least as wide as any line painted so far.
    const double charWidth = QFontMetricsF(font()).averageCharWidth();
    // Example: MaxLineBytes 1024 and an average character width of 7 give 7168 + 6 pixels of
    // content.
    const int content =
        static_cast<int>(std::ceil(std::max(widest_, static_cast<double>(layout_.MaxLineBytes()) * charWidth))) +
        2 * kMargin;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(charWidth)));
    horizontalScrollBar()->setRange(0, std::max(0, content - viewport()->width()));
}

MailTextView::Pos MailTextView::HitTest(QPoint point) const
{
    Pos pos;
    if (LineCount() == 0)
        return pos;
    // A point above the viewport maps to the line before the first visible one. Explicit −1 is
    // needed because C++ division truncates toward zero, so −5 / 16 would give 0. The line is then
    // clamped to the text.
    const int line = FirstVisibleLine() + (point.y() >= 0 ? point.y() / LineHeight() : -1);
    pos.line = std::clamp(line, 0, LineCount() - 1);
    const double x = point.x() + horizontalScrollBar()->value() - kMargin;
    pos.col = MailTextLayout::ColumnAt(LineText(pos.line), x, Measure());
    return pos;
}

void MailTextView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setFont(font());
    const int lh = LineHeight();
    const QFontMetricsF fm(font());
    const MailTextLayout::Measure measure = Measure();
    const int first = FirstVisibleLine();
    // One extra row paints a partly visible last line.
    const int rows = viewport()->height() / lh + 1;
    const double x0 = kMargin - horizontalScrollBar()->value();
    const Pos selFrom = std::min(anchor_, cursor_);
    const Pos selTo = std::max(anchor_, cursor_);
    const QPalette& pal = palette();
    // widest collects the painted lines' widths so the horizontal range can grow past the
    // byte-based estimate.
    double widest = widest_;
    for (int r = 0; r < rows && first + r < LineCount(); ++r) {
        const int line = first + r;
        std::vector<bool> marked;
        const QString text = layout_.MarkedLine(line, marked);
        const double top = r * lh;
        const double baseline = top + fm.ascent();
        // The selected part of this line, if any.
        int selStart = -1;
        int selEnd = -1;
        if (!(selFrom == selTo) && line >= selFrom.line && line <= selTo.line) {
            selStart = line == selFrom.line ? selFrom.col : 0;
            // For a line before the last selected line, selEnd goes one past the text, meaning its
            // line break is selected too.
            selEnd = line == selTo.line ? selTo.col : static_cast<int>(text.size()) + 1;
        }
        // The characters of the search words' occurrences.
        for (int k = 0; k < static_cast<int>(marked.size());) {
            if (!marked[static_cast<std::size_t>(k)]) {
                ++k;
                continue;
            }
            int e = k;
            while (e < static_cast<int>(marked.size()) && marked[static_cast<std::size_t>(e)])
                ++e;
            const double a = MailTextLayout::ColumnX(text, k, measure);
            p.fillRect(QRectF(x0 + a, top, MailTextLayout::ColumnX(text, e, measure) - a, lh), kMarkColor);
            k = e;
        }
        // The selection is filled after the marks, so it covers them where they overlap.
        if (selStart >= 0) {
            const double a = MailTextLayout::ColumnX(text, selStart, measure);
            // Past the end of the line: its line break, a space wide.
            const double b = selEnd > text.size()
                                 ? MailTextLayout::Width(text, measure) + fm.horizontalAdvance(QLatin1Char(' '))
                                 : MailTextLayout::ColumnX(text, selEnd, measure);
            p.fillRect(QRectF(x0 + a, top, b - a, lh), pal.color(QPalette::Highlight));
        }
        // Text in runs between tabs, in the highlight colour where selected.
        const std::vector<MailTextLayout::Run> runs = MailTextLayout::TabRuns(text, measure);
        auto drawRuns = [&](const QColor& color) {
            p.setPen(color);
            for (const MailTextLayout::Run& run : runs)
                p.drawText(QPointF(x0 + run.x, baseline), text.mid(run.first, run.end - run.first));
        };
        drawRuns(pal.color(QPalette::Text));
        widest = std::max(widest, MailTextLayout::Width(text, measure));
        // The text is drawn again in the highlighted colour, clipped to the selection, so the
        // colour changes at exactly the selection's edge even inside a run.
        if (selStart >= 0) {
            const double a = MailTextLayout::ColumnX(text, selStart, measure);
            const double b =
                MailTextLayout::ColumnX(text, std::min<int>(selEnd, static_cast<int>(text.size())), measure);
            p.save();
            p.setClipRect(QRectF(x0 + a, top, b - a, lh));
            drawRuns(pal.color(QPalette::HighlightedText));
            p.restore();
        }
    }
    // widest_ only grows here, which widens the horizontal range once a line wider than the
    // estimate is painted.
    if (widest > widest_) {
        widest_ = widest;
        UpdateScrollBars();
    }
}

void MailTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void MailTextView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Measured widths belong to the old font, so the widest width is reset and the ranges are
    // recomputed.
    if (event->type() == QEvent::FontChange) {
        widest_ = 0;
        UpdateScrollBars();
        viewport()->update();
    }
}

void MailTextView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        Copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        return;
    }
    // Start and end of document only scroll; they do not move the selection.
    if (event == QKeySequence::MoveToStartOfDocument) {
        verticalScrollBar()->setValue(0);
        return;
    }
    if (event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);  // arrows and page keys scroll
}

void MailTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    cursor_ = HitTest(event->position().toPoint());
    // With Shift held, the anchor stays where it was and the click extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = cursor_;
    selecting_ = true;
    viewport()->update();
}

void MailTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_)
        return;
    const QPoint point = event->position().toPoint();
    // While dragging above or below the viewport, each move event scrolls one line in that
    // direction.
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    cursor_ = HitTest(point);
    viewport()->update();
}

void MailTextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        selecting_ = false;
}

void MailTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("コピー(&C)"), this, &MailTextView::Copy);
    // Copy is enabled only when something is selected.
    copy->setEnabled(!(anchor_ == cursor_));
    menu.addAction(QStringLiteral("すべて選択(&A)"), this, &MailTextView::SelectAll);
    if (!actions().isEmpty()) {  // the pane's (コピー (メール全体))
        menu.addSeparator();
        menu.addActions(actions());
    }
    menu.exec(event->globalPos());
}

void MailTextView::SelectAll()
{
    anchor_ = Pos{};
    // The end is the last line at its full length. With no lines, LineText(-1) is empty and the
    // cursor equals the anchor, so nothing is selected.
    cursor_ = Pos{std::max(0, LineCount() - 1), static_cast<int>(LineText(LineCount() - 1).size())};
    viewport()->update();
}

QString MailTextView::SelectedText() const
{
    return layout_.Text(std::min(anchor_, cursor_), std::max(anchor_, cursor_));
}

void MailTextView::Copy() const
{
    const QString text = SelectedText();
    // An empty selection leaves the clipboard unchanged.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}
