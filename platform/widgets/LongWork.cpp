#include "platform/widgets/LongWork.h"

#include <exception>
#include <memory>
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
    std::vector<Run> runs;  // at most one
    std::unique_ptr<InputGuard> guard;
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
    if (!state.runs.empty())
        return WorkEnd::Cancelled;
    WorkProgress progress;
    // Not modal as Qt counts it: the guard keeps input from the other
    // windows, while the main window's close box still reaches the main
    // window (which cancels the work and closes once it has stopped).
    ProgressDialog dialog(label, parent ? parent->window() : nullptr);
    QObject::connect(&dialog, &ProgressDialog::CancelRequested, &dialog, [&progress] { progress.Cancel(); });
    if (!state.guard) {
        state.guard = std::make_unique<InputGuard>();
        state.guard->OnEscape = [] { CancelLongWork(); };
    }
    state.guard->LetThrough(&dialog);
    state.runs.push_back({&progress, &dialog});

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

    state.runs.pop_back();
    state.guard->StopLettingThrough(&dialog);
    if (state.runs.empty()) {
        state.guard.reset();
        for (Afterwards& after : std::exchange(state.afterwards, {}))
            Queue(std::move(after));
    }

    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const WorkCancelled&) {
            return WorkEnd::Cancelled;
        }
    }
    return WorkEnd::Done;
}

bool LongWorkRunning() { return !State().runs.empty(); }

void CancelLongWork()
{
    for (const Run& run : State().runs)
        run.progress->Cancel();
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
    const std::vector<Run>& runs = State().runs;
    if (runs.empty() || !runs.back().dialog->isVisible())
        return nullptr;
    return runs.back().dialog;
}

}  // namespace platform
