#include "forms/MailHeaderView.h"

#include <algorithm>
#include <string_view>

#include "platform/qt/MailTextDecoder.h"

namespace {

// A header value shows its first line only, without the blanks before it.
std::string_view FirstLine(std::string_view text)
{
    text = text.substr(0, std::min(text.size(), text.find_first_of("\r\n")));
    return text.substr(std::min(text.size(), text.find_first_not_of(" \t")));
}

QString Row(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td style=\"padding-right:8px\"><b>") + label + QStringLiteral("</b></td><td>") +
           value.toHtmlEscaped() + QStringLiteral("</td></tr>");
}

}  // namespace

MailHeaderView::MailHeaderView(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setWordWrap(false);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    setMargin(2);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    hide();
}

void MailHeaderView::ShowMail(const MailLoginfo& mail)
{
    sender_ = platform::DecodeSender(FirstLine(mail.From));
    date_ = platform::DecodeText(FirstLine(mail.Date));
    subject_ = platform::DecodeHeader(FirstLine(mail.Subject));
    setText(QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">") + Row(QStringLiteral("差出人"), sender_) +
            Row(QStringLiteral("日付"), date_) + Row(QStringLiteral("件名"), subject_) + QStringLiteral("</table>"));
    show();
}

void MailHeaderView::Clear()
{
    sender_.clear();
    date_.clear();
    subject_.clear();
    clear();
    hide();
}
