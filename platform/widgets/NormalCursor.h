#pragma once
// While it lives, the mouse shows the normal cursor even when a load or a
// search has put up the wait cursor; the cursors put up come back after it.
// For whatever waits for the user: a message box, the progress dialog.
#include <vector>

#include <QApplication>
#include <QCursor>

namespace platform {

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

}  // namespace platform
