/*
 * Sets up the application object: its name, a Japanese default locale and Qt's Japanese
 * translations. It also wraps each event delivery, so an escaping exception becomes a message box.
 * notify calls ShowException inside its catch, where the bare rethrow finds that exception.
 */
#include "app/TavixApplication.h"

#include <exception>
#include <new>

#include <QLocale>

#include "platform/widgets/MessageBox.h"
#include "platform/widgets/QtJapanese.h"

TavixApplication::TavixApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("TAVIX"));
    // Qt's own windows format in Japanese too (file types, dates, numbers),
    // whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    platform::LoadQtJapanese(this);
}

bool TavixApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException();
        // Returning false marks the event as not handled, and the event loop goes on.
        return false;
    }
}

void TavixApplication::ShowException()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        platform::ShowMessageBox(QStringLiteral("メモリが足りません"));
    } catch (const std::exception& e) {
        platform::ShowMessageBox(QString::fromUtf8(e.what()));
    } catch (...) {
        platform::ShowMessageBox(QStringLiteral("不明なエラーが起きました"));
    }
}
