#pragma once
// Gives a top-level window outer bounds (its frame, title bar included) as
// the settings store them. The window manager's frame is known only once it
// has framed the window: the bounds are applied at once with the frame known
// so far, and again when the window is first exposed, so that the frame
// ends up exactly where it was stored instead of the inner window (which
// would make the window move and grow by its frame at every start).
#include <QRect>

class QWidget;

namespace settings {

void PlaceOuterFrame(QWidget* window, const QRect& outer);

// The frame around a top-level window's inner geometry (empty without one).
QMargins FrameMargins(const QWidget* window);

}  // namespace settings
