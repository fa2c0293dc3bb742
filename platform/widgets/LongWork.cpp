#include "platform/widgets/LongWork.h"

#include <exception>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "platform/widgets/InputGuard.h"
#include "platform/widgets/NormalCursor.h"
#include "platform/widgets/ProgressDialog.h"

namespace platform {
namespace {

struct Run {
    WorkProgress* progress;
    ProgressDialog* dialog;
};

struct Afterwards {
    QPointer<QObject> context;
    std::function<void()> fn;
};

// Everything here is touched on the user-interface thread only.
struct LongWorkState {
    std::optional<Run> running;  // one long work at a time
    std::vector<Afterwards> afterwards;
    int threshold = 500;
};

LongWorkState& State()
{
    static LongWorkState state;
    return state;
}

void Queue(Afterwards after)
{
    if (!after.context)
        return;
    QTimer::singleShot(0, after.context.data(), std::move(after.fn));
}

}  // namespace

void RunOnUiThread(const std::function<void()>& fn)
{
    if (QThread::currentThread() == qApp->thread()) {
        fn();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        qApp,
        [&fn, &error] {
            try {
                fn();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

WorkEnd RunLongWork(QWidget* parent, const QString& label, const std::function<void(WorkProgress&)>& work)
{
    LongWorkState& state = State();
    // One long work at a time: whatever the event loop below runs (a
    // viewer activated again when a box closes) must not start a second
    // load or search beside it, perhaps of the same log.
    if (state.running)
        return WorkEnd::Cancelled;
    WorkProgress progress;
    // Not modal as Qt counts it: the guard keeps input from the other
    // windows, while the main window's close box still reaches the main
    // window (which cancels the work and closes once it has stopped).
    ProgressDialog dialog(label, parent ? parent->window() : nullptr);
    QObject::connect(&dialog, &ProgressDialog::CancelRequested, &dialog, [&progress] { progress.Cancel(); });
    InputGuard guard(&dialog);
    guard.OnEscape = [&progress] { progress.Cancel(); };
    state.running = Run{&progress, &dialog};

    QEventLoop loop;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });

    std::optional<NormalCursorWhileWaiting> normalCursor;
    QTimer bar;
    QObject::connect(&bar, &QTimer::timeout, &dialog, [&] { dialog.SetPermille(progress.Permille()); });
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &dialog, [&] {
        dialog.SetPermille(progress.Permille());
        normalCursor.emplace();  // the user may now reach for Cancel
        dialog.show();
        dialog.raise();
        bar.start(50);
    });
    show.start(state.threshold);
    loop.exec();
    worker.join();
    bar.stop();
    show.stop();
    dialog.hide();
    normalCursor.reset();

    state.running.reset();
    for (Afterwards& after : std::exchange(state.afterwards, {}))
        Queue(std::move(after));

    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const WorkCancelled&) {
            return WorkEnd::Cancelled;
        }
    }
    return WorkEnd::Done;
}

bool LongWorkRunning() { return State().running.has_value(); }

void CancelLongWork()
{
    if (const std::optional<Run>& running = State().running)
        running->progress->Cancel();
}

void AfterLongWork(QObject* context, std::function<void()> fn)
{
    Afterwards after{context, std::move(fn)};
    if (LongWorkRunning())
        State().afterwards.push_back(std::move(after));
    else
        Queue(std::move(after));
}

int SetLongWorkThreshold(int milliseconds) { return std::exchange(State().threshold, milliseconds); }

ProgressDialog* VisibleProgressDialog()
{
    const std::optional<Run>& running = State().running;
    if (!running || !running->dialog->isVisible())
        return nullptr;
    return running->dialog;
}

}  // namespace platform
