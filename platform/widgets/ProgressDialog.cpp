#include "platform/widgets/ProgressDialog.h"

#include <QEvent>
#include <QTimer>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

ProgressDialog::ProgressDialog(const QString& label, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(QStringLiteral("TAVIX"));
    // A title and a close box only. The dialog never takes the focus: the
    // main window stays the active one, or its active viewer would be
    // activated again when the dialog goes (and load once more what was
    // just cancelled). Cancel is clicked, or Escape pressed anywhere.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    Label = new QLabel(label);
    Label->setTextFormat(Qt::PlainText);  // a file name is no markup
    Bar = new QProgressBar;
    Bar->setRange(0, 1000);
    Bar->setValue(0);
    Bar->setTextVisible(false);
    Bar->setMinimumWidth(320);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setFocusPolicy(Qt::NoFocus);
    connect(CancelButton, &QPushButton::clicked, this, &ProgressDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(Bar);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void ProgressDialog::SetPermille(int permille)
{
    Bar->setValue(permille);
}

void ProgressDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized))
        return;
    QTimer::singleShot(0, this, [this] {
        if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr; owner && owner->isMinimized())
            owner->showNormal();
        if (isMinimized())
            showNormal();
    });
}

void ProgressDialog::reject()
{
    // The work decides when the dialog goes: once it has stopped.
    CancelButton->setEnabled(false);
    emit CancelRequested();
}

}  // namespace platform
