#include "platform/widgets/MessageBox.h"

#include <utility>

#include <QApplication>
#include <QMessageBox>

#include "platform/core/Message.h"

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
    SetMessageHandler([](const std::string& text) {
        ShowMessageBox(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    });
}

}  // namespace platform
