/*
 * Keeps a window's last normal-state geometry in a dynamic property. A tracker, owned by the
 * window and filtering its events, rewrites the property on each move, resize or show while the
 * window is neither minimised, maximised nor full screen. NormalBounds reads the property back
 * only while the window is in one of those states.
 */
#include "platform/widgets/NormalBounds.h"

#include <QEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace platform {
namespace {

const char* const kProperty = "tavixNormalBounds";

bool IsNormal(const QWidget* window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

class NormalBoundsTracker : public QObject {
public:
    explicit NormalBoundsTracker(QWidget* window) : QObject(window), window_(window) { Remember(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Remember();
        return false;
    }

private:
    void Remember()
    {
        // A move or resize while minimised (the icon's geometry) is not stored, so the bounds from
        // before are kept.
        if (IsNormal(window_))
            window_->setProperty(kProperty, window_->geometry());
    }

    QWidget* window_;
};

}  // namespace

void TrackNormalBounds(QWidget* window)
{
    if (!window)
        return;
    window->installEventFilter(new NormalBoundsTracker(window));
}

QRect NormalBounds(const QWidget* window)
{
    if (!IsNormal(window)) {
        const QVariant saved = window->property(kProperty);
        if (saved.isValid())
            return saved.toRect();
    }
    return window->geometry();
}

}  // namespace platform
