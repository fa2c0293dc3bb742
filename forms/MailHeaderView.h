#pragma once
// The small block above a mail's text: its sender, date and subject, each
// after a bold label, on a tinted ground with a rule below that sets it apart
// from the body. The values are decoded for display (DecodeSender, the date
// key, DecodeHeader) and shown as plain text; the block can be selected and
// copied. Hidden while no mail is shown.
#include <QLabel>

#include "model/MailLoginfo.h"

class MailHeaderView : public QLabel {
    Q_OBJECT
public:
    explicit MailHeaderView(QWidget* parent = nullptr);

    void ShowMail(const MailLoginfo& mail);
    void Clear();

    // The shown values, decoded (empty while hidden).
    QString Sender() const { return sender_; }
    QString Date() const { return date_; }
    QString Subject() const { return subject_; }

private:
    QString sender_, date_, subject_;
};
