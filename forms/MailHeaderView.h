#pragma once
// The small block above a mail's text: its sender (name and address),
// recipients (To, Cc), date and subject, each after a bold label, on a
// tinted ground with a rule below that sets it apart from the body. The
// values are the decoded ones of the message layer, shown as plain text;
// long address lists wrap, and a very long one is cut with its whole text
// on hover. The block can be selected and copied. Hidden while no mail is
// shown.
#include <QLabel>

#include "message/ShownMail.h"

class MailHeaderView : public QLabel {
    Q_OBJECT
public:
    explicit MailHeaderView(QWidget* parent = nullptr);

    void ShowMail(const message::ShownMail& mail);
    void Clear();

    // The shown values (empty while hidden).
    QString Sender() const { return sender_; }
    QString To() const { return to_; }
    QString Cc() const { return cc_; }
    QString Date() const { return date_; }
    QString Subject() const { return subject_; }
    // The selection as text (one line per label and per value), as Ctrl+C
    // and the context menu's コピー copy it.
    QString SelectedPlainText() const;

protected:
    // コピー of the selection, then the actions added to the widget (the
    // pane's コピー (メール全体)).
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString sender_, to_, cc_, date_, subject_;
};
