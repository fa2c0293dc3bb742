#include "app/TavixApplication.h"

#include <exception>
#include <new>

#include "platform/widgets/MessageBox.h"
#include "platform/widgets/QtJapanese.h"

TavixApplication::TavixApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("TAVIX"));
    platform::LoadQtJapanese(this);
}

bool TavixApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException();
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
        platform::ShowMessageBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        platform::ShowMessageBox(QStringLiteral("不明なエラーが起きました"));
    }
}
