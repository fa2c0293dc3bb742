#include "platform/widgets/InputGuard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

namespace platform {
namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

}  // namespace

InputGuard::InputGuard(QWidget* open) : open_(open) { qApp->installEventFilter(this); }

InputGuard::~InputGuard() { qApp->removeEventFilter(this); }

bool InputGuard::Allowed(QObject* receiver) const
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) {
        // A window handle passes the event on to its widgets, where it is
        // judged; a shortcut of an action is let through only where Qt's
        // own modality already keeps it to the modal window.
        return receiver->isWindowType() || QApplication::activeModalWidget() != nullptr;
    }
    const QWidget* window = widget->window();
    if (window == QApplication::activeModalWidget())
        return true;
    return open_ && window == open_;
}

bool InputGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsInput(event->type()) || Allowed(watched))
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && OnEscape)
        OnEscape();
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
        event->ignore();  // refused: no drop cursor either
    return true;
}

}  // namespace platform
