#include "platform/widgets/MessageBox.h"

#include <utility>

#include <QApplication>
#include <QMessageBox>

#include "platform/core/Message.h"
#include "platform/widgets/LongWork.h"
#include "platform/widgets/NormalCursor.h"

namespace platform {
namespace {

MessageBoxHook& CurrentHook()
{
    static MessageBoxHook hook;
    return hook;
}

}  // namespace

void ShowMessageBox(const QString& text)
{
    NormalCursorWhileWaiting normalCursor;
    if (const MessageBoxHook& hook = CurrentHook()) {
        hook(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return std::exchange(CurrentHook(), std::move(hook));
}

void RouteModelMessagesToMessageBox()
{
    // A message of work running on a worker thread is shown here, on the
    // user-interface thread, while the worker waits for it to be closed.
    SetMessageHandler([](const std::string& text) {
        RunOnUiThread([&text] { ShowMessageBox(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))); });
    });
}

}  // namespace platform
