/*
 * Renders a mail's header values as a rich-text table in a label and marks search words by both
 * rules. ShowMail stores the values and calls Render. SetWords rebuilds both matchers and renders
 * again only while a mail is shown. Render builds each row through Row, which finds the marked
 * byte ranges with Occurrences and counts them in markedRuns_. Clear empties the values and hides
 * the block.
 */
#include "forms/MailHeaderView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>
#include <string>
#include <utility>

#include "model/WordMarks.h"
#include "search/ShownMarks.h"
#include "text/Decode.h"

namespace {

// A value longer than this is cut in the block; the tooltip has all of it.
constexpr int kMaxShown = 400;
// The ground of a search word's characters, as in the text pane.
const QString kMarkStyle = QStringLiteral("background-color:#ffe600");

// The byte count is passed explicitly, so the whole std::string is converted, not only the part
// before a NUL.
QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

// Byte-rule hits come from byteMarks_ over the whole value. shownMarks_ is pointed at the value,
// read, and reset to empty, so it holds no text between calls. The two lists are then merged:
// (2,5), (4,8), (8,10), (12,13) give (2,10) and (12,13), because a range starting at 8 touches one
// ending at 8.
std::vector<std::pair<std::size_t, std::size_t>> MailHeaderView::Occurrences(const std::string& value)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (const WordMarks::Occurrence& o : byteMarks_.Occurrences(value, 0, value.size()))
        found.emplace_back(o.start, o.end);
    shownMarks_.SetText(value);
    for (const search::ShownMarks::Occurrence& o : shownMarks_.All())
        found.emplace_back(o.start, o.end);
    shownMarks_.SetText({});
    // Merged where they touch or overlap.
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::size_t, std::size_t>> merged;
    for (const auto& range : found) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

// Escaping each piece after the split keeps the byte ranges valid and keeps a run's tags outside
// any escaped entity. A value over 400 characters is shortened before marking, so only marks in
// the shown part are counted.
QString MailHeaderView::Row(const QString& label, const QString& value)
{
    QString shown = value;
    const bool cut = shown.size() > kMaxShown;
    if (cut)
        shown = shown.left(kMaxShown);
    // Marked runs found in the UTF-8 of what is shown, escaped piece by piece.
    const std::string utf8 = shown.toStdString();
    QString html;
    std::size_t at = 0;
    for (const auto& [start, end] : Occurrences(utf8)) {
        html += Text(utf8.substr(at, start - at)).toHtmlEscaped();
        html += QStringLiteral("<span style=\"") + kMarkStyle + QStringLiteral("\">") +
                Text(utf8.substr(start, end - start)).toHtmlEscaped() + QStringLiteral("</span>");
        ++markedRuns_;
        at = end;
    }
    html += Text(utf8.substr(at)).toHtmlEscaped();
    if (cut)
        html += QStringLiteral(" …");
    return QStringLiteral("<tr><td style=\"padding-right:8px\" valign=\"top\"><b>") + label +
           QStringLiteral("</b></td><td>") + html + QStringLiteral("</td></tr>");
}

MailHeaderView::MailHeaderView(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setWordWrap(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    setMargin(2);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The ignored width lets long values wrap at the pane's width instead of widening it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    hide();
}

// Render needs every value set before it runs. The tooltip lists only the sender, To and Cc values
// longer than 60 characters, one per line; chop drops the last line feed and does nothing on an
// empty tip.
void MailHeaderView::ShowMail(const message::ShownMail& mail)
{
    sender_ = Text(message::FormatAddresses(mail.from));
    to_ = Text(message::FormatAddresses(mail.to));
    cc_ = Text(message::FormatAddresses(mail.cc));
    date_ = Text(mail.date);
    subject_ = Text(mail.subject);
    shown_ = true;
    Render();
    QString tip;
    for (const auto& [label, value] : {std::pair{QStringLiteral("差出人"), sender_}, {QStringLiteral("宛先"), to_},
                                       {QStringLiteral("CC"), cc_}}) {
        if (value.size() > 60)
            tip += label + QStringLiteral(": ") + value + QLatin1Char('\n');
    }
    tip.chop(1);
    setToolTip(tip);
    show();
}

void MailHeaderView::SetWords(const std::vector<SearchWord>& words)
{
    // With the same words there is no rebuild and no render.
    if (words == words_)
        return;
    words_ = words;
    // Set up once for every value shown: byte-rule words by their UTF-8
    // forms (the values are UTF-8), shown-rule words as typed.
    std::vector<std::string> bytes, shown;
    for (const SearchWord& word : words) {
        // Byte-rule words are decoded from code page 932 so that they match the UTF-8 values.
        if (word.rule == SearchRule::Shown)
            shown.push_back(word.text);
        else
            bytes.push_back(mailtext::DecodeDisplay(word.text, mailtext::TextCharset::Cp932));
    }
    byteMarks_.SetWords(bytes);
    shownMarks_.SetWords(shown);
    if (shown_)
        Render();
}

void MailHeaderView::Render()
{
    // Reset first, because each Row call adds its runs.
    markedRuns_ = 0;
    QString rows = Row(QStringLiteral("差出人"), sender_);
    // The To and Cc rows are left out when empty; the sender, date and subject rows always appear.
    if (!to_.isEmpty())
        rows += Row(QStringLiteral("宛先"), to_);
    if (!cc_.isEmpty())
        rows += Row(QStringLiteral("CC"), cc_);
    rows += Row(QStringLiteral("日付"), date_) + Row(QStringLiteral("件名"), subject_);
    setText(QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">") + rows + QStringLiteral("</table>"));
}

void MailHeaderView::Clear()
{
    sender_.clear();
    to_.clear();
    cc_.clear();
    date_.clear();
    subject_.clear();
    shown_ = false;
    markedRuns_ = 0;
    setToolTip(QString());
    clear();
    hide();
}

void MailHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("コピー(&C)"), this,
                                   [this] { QApplication::clipboard()->setText(SelectedPlainText()); });
    // Copy stays disabled without a selection; the widget's own actions follow after a separator.
    copy->setEnabled(hasSelectedText());
    if (!actions().isEmpty()) {
        menu.addSeparator();
        menu.addActions(actions());
    }
    menu.exec(event->globalPos());
}

QString MailHeaderView::SelectedPlainText() const
{
    // The table's cell and block marks as line feeds, as Ctrl+C copies them.
    QString text = selectedText();
    for (QChar& c : text)
        if (c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == QChar::ParagraphSeparator)
            c = QLatin1Char('\n');
    return text;
}
