#include "settings/ReachableBounds.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

namespace settings {
namespace {

// The position on one axis that keeps `keep` pixels of a window of length
// `length` at `pos` inside [start, start + extent).
int KeepOnAxis(int pos, int length, int start, int extent, int keep)
{
    if (extent < keep)
        return start;
    const int lowest = start - length + keep;
    const int highest = start + extent - keep;
    return std::min(std::max(pos, lowest), highest);
}

bool IsNormal(const QWidget* window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Follows the area's size and its sub-windows' states.
class SubWindowReach : public QObject {
public:
    explicit SubWindowReach(QMdiArea* area) : QObject(area), area_(area)
    {
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
        for (QMdiSubWindow* sub : area->subWindowList())
            Follow(sub);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && (watched == area_ || watched == area_->viewport())) {
            MakeSubWindowsReachable(area_);
        } else if (event->type() == QEvent::ChildPolished && watched == area_->viewport()) {
            // A sub-window is polished when it is first shown, built in full.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                Follow(sub);
        }
        return false;
    }

private:
    void Follow(QMdiSubWindow* sub)
    {
        static const char* const kFollowed = "tavixReachFollowed";
        if (sub->property(kFollowed).toBool())
            return;
        sub->setProperty(kFollowed, true);
        connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                [sub](Qt::WindowStates, Qt::WindowStates) { MakeSubWindowReachable(sub); });
    }

    QMdiArea* area_;
};

}  // namespace

QRect ClampInto(const QRect& r, const QRect& area)
{
    if (area.isEmpty())
        return r;
    const int width = std::min(r.width(), area.width());
    const int height = std::min(r.height(), area.height());
    const int left = std::clamp(r.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(r.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}

QRect OntoScreens(const QRect& r, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return r;
    for (const QRect& screen : screens)
        if (r.intersects(screen))
            return r;
    return ClampInto(r, screens.first());
}

QRect KeepTitleReachable(const QRect& r, const QRect& area, QSize grip)
{
    if (area.isEmpty())
        return r;
    const int left =
            KeepOnAxis(r.left(), r.width(), area.left(), area.width(), std::min(grip.width(), r.width()));
    // The title bar is at the top: the window may hang out below, not above.
    const int titleHeight = std::min(grip.height(), r.height());
    const int top = KeepOnAxis(r.top(), titleHeight, area.top(), area.height(), titleHeight);
    return QRect(QPoint(left, top), r.size());
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    return areas;
}

void KeepSubWindowsReachable(QMdiArea* area)
{
    if (area)
        new SubWindowReach(area);
}

// An area whose window is not shown yet has no laid-out size to go by: its
// sub-windows are left alone until it is shown (and resized then).
void MakeSubWindowReachable(QMdiSubWindow* sub)
{
    QWidget* viewport = sub->parentWidget();
    if (!viewport || !IsNormal(sub) || !viewport->window()->isVisible() || viewport->size().isEmpty())
        return;
    const QRect bounds = KeepTitleReachable(sub->geometry(), viewport->rect());
    if (bounds.topLeft() != sub->pos())
        sub->move(bounds.topLeft());
}

void MakeSubWindowsReachable(QMdiArea* area)
{
    for (QMdiSubWindow* sub : area->subWindowList())
        MakeSubWindowReachable(sub);
}

}  // namespace settings
