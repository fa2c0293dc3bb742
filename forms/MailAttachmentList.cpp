/*
 * Shows a mail's attachments as wrapping name-and-size entries, and turns a double-click or the
 * context menu's save entry into SaveRequested carrying the entry's row. SetAttachments rebuilds
 * the entries in the given order, so a row number equals the attachment's index. It also sizes the
 * widget to one or two rows and hides it when there are none.
 */
#include "forms/MailAttachmentList.h"

#include <QContextMenuEvent>
#include <QMenu>

MailAttachmentList::MailAttachmentList(QWidget* parent) : QListWidget(parent)
{
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The ignored width lets the pane's layout set the width; SetAttachments fixes the height.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("ダブルクリックで保存"));
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit SaveRequested(row(item)); });
    hide();
}

// Binary units with one decimal: 1023 gives "1023 バイト", 3481 gives 3481/1024 = 3.399, shown as
// "3.4 KB", and 1048576 gives "1.0 MB".
QString MailAttachmentList::SizeText(std::uint64_t bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 バイト").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(static_cast<double>(bytes) / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

void MailAttachmentList::SetAttachments(const std::vector<message::MailAttachment>& attachments)
{
    clear();
    for (const message::MailAttachment& a : attachments) {
        const QString name = a.fileName.empty() ? QStringLiteral("(名前なし)") : QString::fromStdString(a.fileName);
        auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(name, SizeText(a.size)), this);
        item->setToolTip(QStringLiteral("%1\n%2, %3 バイト").arg(name, QString::fromStdString(a.mediaType)).arg(a.size));
    }
    // One row of names; more rows scroll (at most two are shown at once).
    const int rowHeight = sizeHintForRow(0) > 0 ? sizeHintForRow(0) : fontMetrics().height() + 4;
    // Five or more attachments get two rows: with rows of 16 pixels and a 1-pixel frame, 2 × 16 +
    // 2 + 4 = 38 pixels.
    const int rows = attachments.size() > 4 ? 2 : 1;
    setFixedHeight(rows * rowHeight + 2 * frameWidth() + 4);
    setVisible(!attachments.empty());
}

void MailAttachmentList::contextMenuEvent(QContextMenuEvent* event)
{
    QListWidgetItem* item = itemAt(event->pos());
    if (!item)
        return;
    // Only a right-click on an entry opens the menu; that entry becomes current first, so the user
    // sees which one will be saved.
    setCurrentItem(item);
    QMenu menu(this);
    const int index = row(item);
    menu.addAction(QStringLiteral("名前を付けて保存(&A)..."), this, [this, index] { emit SaveRequested(index); });
    menu.exec(event->globalPos());
}
