#include "forms/MailHeaderView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

// A value longer than this is cut in the block; the tooltip has all of it.
constexpr int kMaxShown = 400;

QString Row(const QString& label, const QString& value)
{
    QString shown = value;
    if (shown.size() > kMaxShown)
        shown = shown.left(kMaxShown) + QStringLiteral(" …");
    return QStringLiteral("<tr><td style=\"padding-right:8px\" valign=\"top\"><b>") + label +
           QStringLiteral("</b></td><td>") + shown.toHtmlEscaped() + QStringLiteral("</td></tr>");
}

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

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
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    hide();
}

void MailHeaderView::ShowMail(const message::ShownMail& mail)
{
    sender_ = Text(message::FormatAddresses(mail.from));
    to_ = Text(message::FormatAddresses(mail.to));
    cc_ = Text(message::FormatAddresses(mail.cc));
    date_ = Text(mail.date);
    subject_ = Text(mail.subject);
    QString rows = Row(QStringLiteral("差出人"), sender_);
    if (!to_.isEmpty())
        rows += Row(QStringLiteral("宛先"), to_);
    if (!cc_.isEmpty())
        rows += Row(QStringLiteral("CC"), cc_);
    rows += Row(QStringLiteral("日付"), date_) + Row(QStringLiteral("件名"), subject_);
    setText(QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">") + rows + QStringLiteral("</table>"));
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

void MailHeaderView::Clear()
{
    sender_.clear();
    to_.clear();
    cc_.clear();
    date_.clear();
    subject_.clear();
    setToolTip(QString());
    clear();
    hide();
}

void MailHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("コピー(&C)"), this,
                                   [this] { QApplication::clipboard()->setText(SelectedPlainText()); });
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
