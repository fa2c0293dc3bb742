#pragma once
// A shown mail on paper or in a PDF file: the header block (sender, To, Cc,
// date, subject), the attachments' names, then the text, all in a Japanese
// font (IPA Gothic where it is installed).
#include <optional>

#include <QString>

#include "message/ShownMail.h"

class QPagedPaintDevice;
class QTextDocument;
class QWidget;

namespace mailprint {

// The document printed for mail (its text as the pane shows it); the
// caller owns it.
QTextDocument* MailDocument(const message::ShownMail& mail);

// The family that prints Japanese: IPA Gothic, else any family with
// Japanese glyphs, else the application's.
QString JapaneseFamily();

// Asks the print dialog and prints; false when the user cancels.
bool PrintMail(QWidget* parent, const message::ShownMail& mail);

// Asks where to save and writes a PDF file there (through a temporary file);
// a failure is told in a box.
void SaveMailPdf(QWidget* parent, const message::ShownMail& mail);

}  // namespace mailprint
