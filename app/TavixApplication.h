#pragma once
// The application object. Its standard error display: an exception that
// escapes an event handler (out of memory, a settings file that cannot be
// written) is caught where the event was delivered and shown in a message
// box with its text; the program goes on with the next event. Qt's own
// dialogs speak Japanese whatever the system's language, and the default
// locale is Japanese (Japan).
#include <QApplication>

class TavixApplication : public QApplication {
    Q_OBJECT
public:
    TavixApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the text of the exception being handled (call inside a catch).
    static void ShowException();
};
