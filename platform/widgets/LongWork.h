#pragma once
// Long work (reading a log, a search over the ticked logs) runs on a worker
// thread while this, the user-interface thread, keeps painting. From its
// start the windows take no input but the progress dialog's; the dialog
// shows up once the work has run for about half a second, so short work
// shows nothing. What the work must show or change in the windows it hands
// to RunOnUiThread, and it waits there until that is done.
#include <functional>

#include <QString>

#include "platform/core/WorkProgress.h"

class QObject;
class QWidget;

namespace platform {

class ProgressDialog;

enum class WorkEnd {
    Done,       // the work ran to its end
    Cancelled,  // the user cancelled it, and it stopped (threw WorkCancelled)
};

// Runs work(progress) on a worker thread and returns when it has ended.
// The dialog (over parent's window) reads label and the progress; its
// "キャンセル" (or Escape in any window) cancels the progress. An
// exception of the work other than WorkCancelled is thrown again here, as
// if the work had run here. Called while long work runs, it runs nothing
// and returns Cancelled.
WorkEnd RunLongWork(QWidget* parent, const QString& label, const std::function<void(WorkProgress&)>& work);

// Runs fn on the user-interface thread and returns when it is done: at once
// when called there, otherwise while the calling worker waits. An exception
// of fn is thrown again in the caller.
void RunOnUiThread(const std::function<void()>& fn);

// Whether some long work is running; cancels all of it.
bool LongWorkRunning();
void CancelLongWork();
// Runs fn (on this thread, from the event loop) once no long work runs any
// more; not at all if context is gone by then.
void AfterLongWork(QObject* context, std::function<void()> fn);

// For tests: how long work runs before its dialog shows (milliseconds;
// returns the previous value), and the dialog of the running work once it
// shows (nullptr before, and when no work runs).
int SetLongWorkThreshold(int milliseconds);
ProgressDialog* VisibleProgressDialog();

}  // namespace platform
