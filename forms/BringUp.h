#pragma once
// Brings a child window of the main window up: back to its normal size if it
// was an icon, in front of the others and active (a viewer reads its log at
// that activation).
class QMdiSubWindow;

void BringUp(QMdiSubWindow* window);
