#include "forms/MailTextView.h"
#include "platform/core/ByteRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include "platform/qt/MailTextDecoder.h"

namespace {

constexpr int kMargin = 3;
constexpr int kTabColumns = 8;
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
    const platform::TextCharset charset = platform::ClassifyText(bytes);
    Show(std::move(bytes), charset);
}

void MailTextView::SetText(std::string utf8)
{
    Show(std::move(utf8), platform::TextCharset::Utf8);
}

void MailTextView::Show(std::string bytes, platform::TextCharset charset)
{
    const bool remark = (charset == platform::TextCharset::Utf8) != (charset_ == platform::TextCharset::Utf8);
    bytes_ = std::move(bytes);
    charset_ = charset;
    if (remark)
        MarkWords();
    IndexLines();
    anchor_ = cursor_ = Pos{};
    found_.reset();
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

void MailTextView::IndexLines()
{
    using Jis = platform::CharWalker::Jis;
    starts_.assign(1, 0);
    shifts_.clear();
    const bool jis = charset_ == platform::TextCharset::Iso2022Jp;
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
            platform::CharWalker walker(charset_);
            std::size_t pieceStart = 0;
            while (text.size() - pieceStart > kMaxLineBytes) {
                std::size_t cut = pieceStart + kMaxLineBytes;
                if (charset_ == platform::TextCharset::Utf8) {
                    // Well-formed UTF-8 (ClassifyText checked it): every byte
                    // but a continuation byte starts a character.
                    while (cut > pieceStart + 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                        --cut;
                } else {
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
        start = end + 1;
        starts_.push_back(start);
        if (jis)
            shifts_.push_back(Jis::Ascii);
    }
    starts_.push_back(n);
}

platform::CharWalker::Jis MailTextView::LineShift(int line) const
{
    return shifts_.empty() ? platform::CharWalker::Jis::Ascii : shifts_[static_cast<std::size_t>(line)];
}

QString MailTextView::LineText(int line) const
{
    if (line < 0 || line >= LineCount())
        return QString();
    const std::size_t begin = starts_[static_cast<std::size_t>(line)];
    std::size_t end = starts_[static_cast<std::size_t>(line) + 1];
    if (end > begin && bytes_[end - 1] == '\n')
        --end;
    return platform::DecodeText(std::string_view(bytes_).substr(begin, end - begin), charset_, LineShift(line));
}

QString MailTextView::MarkedLine(int line, std::vector<bool>& marked) const
{
    marked.clear();
    const std::size_t begin = starts_[static_cast<std::size_t>(line)];
    std::size_t end = starts_[static_cast<std::size_t>(line) + 1];
    if (end > begin && bytes_[end - 1] == '\n')
        --end;
    const std::string_view piece = std::string_view(bytes_).substr(begin, end - begin);
    const std::vector<WordMarks::Occurrence> found =
        marks_.Empty() || piece.empty() ? std::vector<WordMarks::Occurrence>() : marks_.Occurrences(bytes_, begin, end);
    if (found.empty())
        return platform::DecodeText(piece, charset_, LineShift(line));
    // Which bytes of the piece lie inside an occurrence.
    std::vector<int> depth(piece.size() + 1, 0);
    for (const WordMarks::Occurrence& o : found) {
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
    const platform::DecodedText decoded = platform::DecodeTextWithBytes(piece, charset_, LineShift(line));
    marked.assign(static_cast<std::size_t>(decoded.text.size()), false);
    for (std::size_t k = 0; k < marked.size(); ++k) {
        for (std::size_t b = decoded.byteBegin[k]; b < decoded.byteEnd[k] && b < inside.size(); ++b) {
            if (inside[b]) {
                marked[k] = true;
                break;
            }
        }
    }
    return decoded.text;
}

std::vector<std::pair<int, int>> MailTextView::MarkedRuns(int line) const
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

void MailTextView::SetWords(const std::vector<std::string>& words)
{
    words_ = words;
    MarkWords();
    viewport()->update();
}

void MailTextView::MarkWords()
{
    if (charset_ != platform::TextCharset::Utf8) {
        marks_.SetWords(words_);
    } else {
        std::vector<std::string> utf8;
        utf8.reserve(words_.size());
        for (const std::string& word : words_)
            utf8.push_back(platform::DecodeText(word, platform::TextCharset::Cp932).toStdString());
        marks_.SetWords(utf8);
    }
    found_.reset();
}

bool MailTextView::FindNext()
{
    return Select(marks_.Next(bytes_, found_));
}

bool MailTextView::FindPrevious()
{
    return Select(marks_.Previous(bytes_, found_));
}

MailTextView::Pos MailTextView::PosOfByte(std::size_t byte, bool end) const
{
    // The line that holds the byte (for an end, the byte before it).
    const std::size_t probe = end && byte > 0 ? byte - 1 : byte;
    const auto first = starts_.begin();
    const auto last = starts_.begin() + LineCount();
    Pos pos;
    pos.line = std::max(0, static_cast<int>(std::upper_bound(first, last, probe) - first) - 1);
    const std::size_t begin = starts_[static_cast<std::size_t>(pos.line)];
    std::size_t stop = starts_[static_cast<std::size_t>(pos.line) + 1];
    if (stop > begin && bytes_[stop - 1] == '\n')
        --stop;
    const platform::DecodedText decoded = platform::DecodeTextWithBytes(
        std::string_view(bytes_).substr(begin, stop - begin), charset_, LineShift(pos.line));
    const std::size_t rel = byte - std::min(byte, begin);
    const int units = static_cast<int>(decoded.text.size());
    if (!end) {
        pos.col = units;
        for (int k = 0; k < units; ++k) {
            if (decoded.byteEnd[static_cast<std::size_t>(k)] > rel) {
                pos.col = k;
                break;
            }
        }
    } else {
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

bool MailTextView::Select(const std::optional<WordMarks::Occurrence>& occurrence)
{
    if (!occurrence)
        return false;
    found_ = occurrence;
    anchor_ = PosOfByte(occurrence->start, false);
    cursor_ = PosOfByte(occurrence->end, true);
    // Scroll the occurrence into view, a third from the top, unless it is there.
    const int visible = std::max(1, viewport()->height() / LineHeight());
    const int top = FirstVisibleLine();
    if (anchor_.line < top || cursor_.line >= top + visible)
        verticalScrollBar()->setValue(anchor_.line - visible / 3);
    const double x = ColumnX(LineText(anchor_.line), anchor_.col);
    const int left = horizontalScrollBar()->value();
    const int width = viewport()->width() - 2 * kMargin;
    if (x < left || x > left + width)
        horizontalScrollBar()->setValue(std::max(0, static_cast<int>(x) - width / 3));
    viewport()->update();
    return true;
}

QString MailTextView::Text() const
{
    QString out;
    for (int i = 0; i < LineCount(); ++i) {
        out += LineText(i);
        // A line cut only for its length gets no line break back.
        if (EndsWithLineFeed(i))
            out += QLatin1Char('\n');
    }
    return out;
}

bool MailTextView::EndsWithLineFeed(int line) const
{
    const std::size_t begin = starts_[static_cast<std::size_t>(line)];
    const std::size_t end = starts_[static_cast<std::size_t>(line) + 1];
    return end > begin && bytes_[end - 1] == '\n';
}

int MailTextView::FirstVisibleLine() const
{
    return verticalScrollBar()->value();
}

int MailTextView::LineHeight() const
{
    return std::max(1, QFontMetrics(font()).lineSpacing());
}

void MailTextView::UpdateScrollBars()
{
    const int visible = std::max(1, viewport()->height() / LineHeight());
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - visible));
    // Wide enough for the longest line: bytes times the width of a
    // half-width character (a double-byte character is about two), and at
    // least as wide as any line painted so far.
    const double charWidth = QFontMetricsF(font()).averageCharWidth();
    const int content =
        static_cast<int>(std::ceil(std::max(widest_, static_cast<double>(maxLineBytes_) * charWidth))) + 2 * kMargin;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(charWidth)));
    horizontalScrollBar()->setRange(0, std::max(0, content - viewport()->width()));
}

double MailTextView::ColumnX(const QString& text, int col) const
{
    const QFontMetricsF fm(font());
    const double tab = fm.horizontalAdvance(QLatin1Char(' ')) * kTabColumns;
    double x = 0;
    int runStart = 0;
    col = std::min<int>(col, static_cast<int>(text.size()));
    for (int i = 0; i < col; ++i) {
        if (text[i] == QLatin1Char('\t')) {
            x += fm.horizontalAdvance(text.mid(runStart, i - runStart));
            x = (std::floor(x / tab) + 1) * tab;
            runStart = i + 1;
        }
    }
    return x + fm.horizontalAdvance(text.mid(runStart, col - runStart));
}

MailTextView::Pos MailTextView::HitTest(QPoint point) const
{
    Pos pos;
    if (LineCount() == 0)
        return pos;
    const int line = FirstVisibleLine() + (point.y() >= 0 ? point.y() / LineHeight() : -1);
    pos.line = std::clamp(line, 0, LineCount() - 1);
    const QString text = LineText(pos.line);
    const double x = point.x() + horizontalScrollBar()->value() - kMargin;
    // The first column whose middle lies right of x.
    int lo = 0;
    int hi = static_cast<int>(text.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const double middle = (ColumnX(text, mid) + ColumnX(text, mid + 1)) / 2;
        if (middle < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    pos.col = lo;
    return pos;
}

void MailTextView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setFont(font());
    const int lh = LineHeight();
    const QFontMetricsF fm(font());
    const double tab = fm.horizontalAdvance(QLatin1Char(' ')) * kTabColumns;
    const int first = FirstVisibleLine();
    const int rows = viewport()->height() / lh + 1;
    const double x0 = kMargin - horizontalScrollBar()->value();
    const Pos selFrom = std::min(anchor_, cursor_);
    const Pos selTo = std::max(anchor_, cursor_);
    const QPalette& pal = palette();
    double widest = widest_;
    for (int r = 0; r < rows && first + r < LineCount(); ++r) {
        const int line = first + r;
        std::vector<bool> marked;
        const QString text = MarkedLine(line, marked);
        const double top = r * lh;
        const double baseline = top + fm.ascent();
        // The selected part of this line, if any.
        int selStart = -1;
        int selEnd = -1;
        if (!(selFrom == selTo) && line >= selFrom.line && line <= selTo.line) {
            selStart = line == selFrom.line ? selFrom.col : 0;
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
            const double a = ColumnX(text, k);
            p.fillRect(QRectF(x0 + a, top, ColumnX(text, e) - a, lh), kMarkColor);
            k = e;
        }
        if (selStart >= 0) {
            const double a = ColumnX(text, selStart);
            const double b = selEnd > text.size() ? ColumnX(text, static_cast<int>(text.size())) + fm.horizontalAdvance(QLatin1Char(' '))
                                                 : ColumnX(text, selEnd);
            p.fillRect(QRectF(x0 + a, top, b - a, lh), pal.color(QPalette::Highlight));
        }
        // Text in runs between tabs, in the highlight colour where selected.
        auto drawRuns = [&](const QColor& color) {
            p.setPen(color);
            double x = 0;
            int runStart = 0;
            for (int i = 0; i <= text.size(); ++i) {
                if (i == text.size() || text[i] == QLatin1Char('\t')) {
                    const QString run = text.mid(runStart, i - runStart);
                    p.drawText(QPointF(x0 + x, baseline), run);
                    x += fm.horizontalAdvance(run);
                    if (i < text.size())
                        x = (std::floor(x / tab) + 1) * tab;
                    runStart = i + 1;
                }
            }
            return x;
        };
        const double width = drawRuns(pal.color(QPalette::Text));
        widest = std::max(widest, width);
        if (selStart >= 0) {
            const double a = ColumnX(text, selStart);
            const double b = ColumnX(text, std::min<int>(selEnd, static_cast<int>(text.size())));
            p.save();
            p.setClipRect(QRectF(x0 + a, top, b - a, lh));
            drawRuns(pal.color(QPalette::HighlightedText));
            p.restore();
        }
    }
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
    copy->setEnabled(!(anchor_ == cursor_));
    menu.addAction(QStringLiteral("すべて選択(&A)"), this, &MailTextView::SelectAll);
    menu.exec(event->globalPos());
}

void MailTextView::SelectAll()
{
    anchor_ = Pos{};
    cursor_ = Pos{std::max(0, LineCount() - 1), static_cast<int>(LineText(LineCount() - 1).size())};
    viewport()->update();
}

QString MailTextView::SelectedText() const
{
    const Pos from = std::min(anchor_, cursor_);
    const Pos to = std::max(anchor_, cursor_);
    if (from == to)
        return QString();
    QString out;
    for (int line = from.line; line <= to.line; ++line) {
        const QString text = LineText(line);
        const int a = line == from.line ? from.col : 0;
        const int b = line == to.line ? to.col : static_cast<int>(text.size());
        out += text.mid(a, b - a);
        // A line cut only for its length gets no line break back.
        if (line < to.line && EndsWithLineFeed(line))
            out += QLatin1Char('\n');
    }
    return out;
}

void MailTextView::Copy() const
{
    const QString text = SelectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}
