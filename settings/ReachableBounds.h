#pragma once
// Keeps windows within reach: a top-level window whose stored frame lies on
// no screen (a monitor that is gone) comes back onto one, and a child of the
// MDI area keeps enough of its title bar inside the area to be dragged back
// (the area has no scroll bars, so a child beyond its edges is lost).
#include <QList>
#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;

namespace settings {

// How much of a child's title bar stays inside the MDI area: a strip this
// wide (room to grab beside the window's icon) and about a title bar high
// at the top of the child.
inline constexpr QSize kReachableGrip(100, 30);

// r moved so that it lies wholly inside area; a side longer than the area's
// is shrunk to the area's. An empty area leaves r as it is.
QRect ClampInto(const QRect& r, const QRect& area);

// r as it is when it shares a pixel with one of screens (the screens'
// available areas, the primary one first); else r clamped into the first.
QRect OntoScreens(const QRect& r, const QList<QRect>& screens);

// r moved (its size kept) just so far that a strip of grip's size at its
// top, somewhere along its width, lies inside area: its top between the
// area's top and grip's height above the area's bottom, at least grip's
// width of it between the area's left and right (all of a child narrower
// or lower than that). Along a side where the area is smaller than the
// strip, the child goes to the area's top or left edge.
QRect KeepTitleReachable(const QRect& r, const QRect& area, QSize grip = kReachableGrip);

// The available areas of the screens, the primary screen's first.
QList<QRect> AvailableScreenAreas();

// Keeps every sub-window of area reachable from now on: whenever the area
// is resized (the main window shrinks) and whenever a sub-window comes back
// to its normal state (restored from an icon or from maximised). Minimised
// and maximised sub-windows are left to the area.
void KeepSubWindowsReachable(QMdiArea* area);

// Moves a sub-window in the normal state, or every one of an area, so that
// its title bar is reachable; only while the main window is shown.
void MakeSubWindowReachable(QMdiSubWindow* sub);
void MakeSubWindowsReachable(QMdiArea* area);

}  // namespace settings
