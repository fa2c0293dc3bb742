#pragma once
// The line under a mail's header block that lists its attachments (name and
// size). Double-click or the context menu's 名前を付けて保存... asks to save one.
// Hidden while the mail has none.
#include <vector>

#include <QListWidget>

#include "message/ShownMail.h"

class MailAttachmentList : public QListWidget {
    Q_OBJECT
public:
    explicit MailAttachmentList(QWidget* parent = nullptr);

    void SetAttachments(const std::vector<message::MailAttachment>& attachments);

    // "12 バイト", "3.4 KB", "5.0 MB".
    static QString SizeText(std::uint64_t bytes);

signals:
    // The user asks to save attachment number index.
    void SaveRequested(int index);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
