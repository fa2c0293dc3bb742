#include "platform/widgets/MessageBox.h"

#include <utility>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include "platform/core/Message.h"

namespace platform {
namespace {

MessageBoxHook& CurrentHook()
{
    static MessageBoxHook hook;
    return hook;
}

// While a box waits, the mouse shows the normal cursor even when a load or a
// search has put up the wait cursor; the cursors put up come back after it.
class NormalCursorWhileWaiting {
public:
    NormalCursorWhileWaiting()
    {
        while (const QCursor* cursor = QApplication::overrideCursor()) {
            saved_.push_back(*cursor);
            QApplication::restoreOverrideCursor();
        }
    }
    ~NormalCursorWhileWaiting()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            QApplication::setOverrideCursor(*it);
    }
    NormalCursorWhileWaiting(const NormalCursorWhileWaiting&) = delete;
    NormalCursorWhileWaiting& operator=(const NormalCursorWhileWaiting&) = delete;

private:
    std::vector<QCursor> saved_;
};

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
    SetMessageHandler([](const std::string& text) {
        ShowMessageBox(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    });
}

}  // namespace platform
