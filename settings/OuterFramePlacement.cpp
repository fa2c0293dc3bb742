/*
 * Places a top-level window by its outer frame. Apply subtracts the frame margins known at that
 * moment and sets the inner geometry. When the native window is not exposed yet, a one-shot
 * ApplyWhenExposed filter repeats the placement once the frame is known.
 */
#include "settings/OuterFramePlacement.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace settings {
namespace {

void Apply(QWidget* window, const QRect& outer)
{
    const QMargins frame = FrameMargins(window);
    const QRect inner = outer.marginsRemoved(frame);
    // E.g. an outer rectangle at 100,100 of 800x600 with margins 8,31,8,8 gives an inner one at
    // 108,131 of 784x561; a negative size becomes zero.
    window->setGeometry(inner.left(), inner.top(), std::max(0, inner.width()), std::max(0, inner.height()));
}

// Applies the bounds again at the first exposure of the window, then goes.
class ApplyWhenExposed : public QObject {
public:
    ApplyWhenExposed(QWidget* widget, QWindow* window, const QRect& outer)
        : QObject(window), widget_(widget), window_(window), outer_(outer)
    {
        // Owned by the QWindow, so it is destroyed with the window even if the window is never
        // exposed.
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            window_->removeEventFilter(this);
            // widget_ is null if the widget is gone; empty margins mean no frame is known even
            // now, so the first placement stands.
            if (widget_ && FrameMargins(widget_) != QMargins())
                Apply(widget_, outer_);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
    QWindow* window_;
    QRect outer_;
};

}  // namespace

QMargins FrameMargins(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle())
        return handle->frameMargins();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // QRect's right() and bottom() are inclusive on both rectangles, so their differences are the
    // frame's right and bottom widths.
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

void PlaceOuterFrame(QWidget* window, const QRect& outer)
{
    Apply(window, outer);
    QWindow* handle = window->windowHandle();
    // An already exposed window has its frame known, so one placement is enough.
    if (handle && !handle->isExposed())
        new ApplyWhenExposed(window, handle, outer);
}

}  // namespace settings
