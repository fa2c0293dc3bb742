#pragma once
// A window of its own that shows a mail's stored bytes: its whole range in
// the log, every header line, as the log holds them (shown in their display
// charset). Opened by ソースを表示 (Ctrl+U); deleted when closed.
#include <string>

#include <QWidget>

class MailTextView;

class MailSourceWindow : public QWidget {
    Q_OBJECT
public:
    MailSourceWindow(const QString& subject, std::string bytes, const QFont& font, QWidget* parent = nullptr);

    MailTextView* Text;
};
