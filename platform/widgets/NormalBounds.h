#pragma once
// The bounds a window had when it was last in the normal state (neither
// minimised nor maximised), as the forms library keeps them for an iconic
// window: a minimised MDI child's geometry is its icon's, but its stored
// placement is the one it comes back to.
#include <QRect>

class QWidget;

namespace platform {

// Starts remembering the normal bounds of window (its geometry in its parent).
void TrackNormalBounds(QWidget* window);
// The last normal bounds of a tracked window that is minimised or
// maximised now; its geometry otherwise.
QRect NormalBounds(const QWidget* window);

}  // namespace platform
