/*
 * Builds a top-level, delete-on-close window that holds one margin-free MailTextView, fills it
 * with the mail's bytes in the given font, and titles it with the subject.
 */
#include "forms/MailSourceWindow.h"

#include <QVBoxLayout>

#include "forms/MailTextView.h"

MailSourceWindow::MailSourceWindow(const QString& subject, std::string bytes, const QFont& font, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSource"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ソース - %1").arg(subject));
    Text = new MailTextView;
    Text->setFont(font);
    Text->SetBytes(std::move(bytes));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text);
    resize(720, 560);
}
