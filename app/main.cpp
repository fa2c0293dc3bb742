// Tavix: a viewer for mail log files.
#include <QDir>

#include "app/Forms.h"
#include "app/StartArguments.h"
#include "app/StartTavix.h"
#include "app/TavixApplication.h"
#include "platform/widgets/MessageBox.h"

int main(int argc, char** argv)
{
    // The usage is printed before the application object exists, which
    // would need a display.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw.append(QString::fromLocal8Bit(argv[i]));
    if (const StartArguments early = ParseStartArguments(raw, QString()); early.Help && early.BadOption.isEmpty())
        return StartTavix(early, stdout, stderr).value_or(0);

    TavixApplication app(argc, argv);
    platform::RouteModelMessagesToMessageBox();
    try {
        // The arguments without Qt's own options; on Windows from the wide
        // command line, so any file name survives.
        const StartArguments start = ParseStartArguments(QCoreApplication::arguments(), QDir::currentPath());
        if (const std::optional<int> exitCode = StartTavix(start, stdout, stderr))
            return *exitCode;
        app.exec();
    } catch (...) {
        TavixApplication::ShowException();
    }
    DestroyForms();
    return 0;
}
