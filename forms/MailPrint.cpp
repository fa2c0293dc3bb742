/*
 * Builds a rich-text document from a shown mail and sends it either to a printer or to an A4 PDF
 * file. The document holds a table of header rows, then a rule, then the body in a wrapping pre
 * block. MailDocument is the shared step: PrintMail and SaveMailPdf each hold its result in a
 * unique_ptr and drop it once printed. The PDF is rendered into memory first and then written to
 * the chosen path in a single replacement. JapaneseFamily picks the font that the whole document
 * uses, the pre block included.
 */
#include "forms/MailPrint.h"

#include <memory>

#include <QBuffer>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

#include "message/SafeFileName.h"
#include "platform/core/AtomicFile.h"
#include "platform/qt/PathText.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/PrintDialog.h"
#include "platform/widgets/SaveDialog.h"

namespace mailprint {
namespace {

// Builds one table row from a bold label and an HTML-escaped value. An empty value gives an empty
// string, so a mail without Cc or attachments has no row for them.
QString Row(const QString& label, const std::string& value)
{
    if (value.empty())
        return {};
    return QStringLiteral("<tr><td style=\"padding-right:12px\" valign=\"top\"><b>") + label +
           QStringLiteral("</b></td><td>") + QString::fromStdString(value).toHtmlEscaped() +
           QStringLiteral("</td></tr>");
}

// QTextDocument::print lays the document out over the device's pages and paints them, so the same
// code serves the printer and the PDF writer.
void Print(QTextDocument& document, QPagedPaintDevice& device)
{
    document.print(&device);
}

}  // namespace

// Searches only the families that the font database lists for the Japanese writing system. It
// tries the three named families in order, then the first family whose name contains Gothic in any
// case, then the first family listed. With none listed it returns an empty string.
QString JapaneseFamily()
{
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& wanted : {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                  QStringLiteral("IPAPGothic")})
        if (japanese.contains(wanted))
            return wanted;
    for (const QString& family : japanese)
        if (family.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive))
            return family;
    return japanese.isEmpty() ? QString() : japanese.first();
}

QTextDocument* MailDocument(const message::ShownMail& mail)
{
    auto* document = new QTextDocument;
    // The 10-point default font applies to all of the document's text, header table and body
    // alike.
    QFont font(JapaneseFamily());
    font.setPointSize(10);
    document->setDefaultFont(font);
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    html += Row(QStringLiteral("差出人"), message::FormatAddresses(mail.from));
    html += Row(QStringLiteral("宛先"), message::FormatAddresses(mail.to));
    html += Row(QStringLiteral("CC"), message::FormatAddresses(mail.cc));
    html += Row(QStringLiteral("日付"), mail.date);
    html += Row(QStringLiteral("件名"), mail.subject);
    // Attachment names are joined by a comma and a space, so a.pdf and b.png give "a.pdf, b.png".
    // With no attachments the string stays empty and Row drops the row.
    std::string names;
    for (const message::MailAttachment& a : mail.attachments)
        names += (names.empty() ? "" : ", ") + a.fileName;
    html += Row(QStringLiteral("添付"), names);
    html += QStringLiteral("</table><hr/><pre style=\"white-space: pre-wrap\">");
    // The body is escaped so that angle brackets and ampersands in the mail print as themselves
    // rather than as markup.
    html += QString::fromStdString(mail.text).toHtmlEscaped();
    html += QStringLiteral("</pre>");
    // The <pre> block takes a fixed-pitch family; Japanese needs ours.
    document->setDefaultStyleSheet(QStringLiteral("pre { font-family: '%1'; }").arg(font.family()));
    // setHtml comes after setDefaultStyleSheet because a default style sheet applies only to HTML
    // that is set afterwards.
    document->setHtml(html);
    // The document is on the heap and the caller takes ownership.
    return document;
}

bool PrintMail(QWidget* parent, const message::ShownMail& mail)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(mail.subject));
    // Nothing is built unless the dialog is accepted.
    if (!platform::RunPrintDialog(parent, printer))
        return false;
    std::unique_ptr<QTextDocument> document(MailDocument(mail));
    Print(*document, printer);
    return true;
}

void SaveMailPdf(QWidget* parent, const message::ShownMail& mail)
{
    // The proposed name is the subject passed through SafeFileName (with "mail" and 150 as its
    // other arguments), plus ".pdf".
    const std::string proposed = message::SafeFileName(mail.subject, "mail", 150) + ".pdf";
    const std::optional<QString> path =
        platform::RunSaveDialog(parent, QStringLiteral("PDFに保存"), QString::fromStdString(proposed));
    if (!path)
        return;
    // Rendering into memory means the file on disk is touched only once the whole PDF exists.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and document live in this inner scope so that both are gone, and the buffer
        // holds all of their output, before the buffer is read.
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(mail.subject));
        writer.setCreator(QStringLiteral("Tavix"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        std::unique_ptr<QTextDocument> document(MailDocument(mail));
        Print(*document, writer);
    }
    // The buffer's contents are copied into a std::string because ReplaceFileContent takes one.
    const std::string bytes(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    // ReplaceFileContent gives back an error text only on failure. The error is shown together
    // with the path, decoded from the local 8-bit encoding.
    if (const std::optional<std::string> error = platform::ReplaceFileContent(platform::CorePath(*path), bytes))
        platform::ShowMessageBox(QStringLiteral("保存できませんでした。\n%1\n%2")
                                     .arg(*path, QString::fromLocal8Bit(error->c_str())));
}

}  // namespace mailprint
