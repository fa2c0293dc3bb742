// Long work on a worker thread: nothing shows for short work; past the
// threshold the dialog shows the label and the progress, and its Cancel
// stops the work; messages of the work are shown on this thread while the
// worker waits; an exception of the work reaches the caller; no window but
// the dialog takes input meanwhile.
#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "platform/core/Message.h"
#include "platform/widgets/LongWork.h"
#include "platform/widgets/ProgressDialog.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;
using platform::WorkEnd;

namespace {

// Advances one unit per millisecond of total units, checking the cancel wish.
void Crawl(WorkProgress& progress, int total)
{
    // The step starts at 0 and is advanced by the absolute count i. With total 20, the work lasts
    // about 20 ms and ends with its progress at 20 of 20.
    progress.StartStep(0, static_cast<std::uint64_t>(total));
    for (int i = 1; i <= total; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        progress.Advance(static_cast<std::uint64_t>(i));
    }
}

// Runs act once, from the event loop, as soon as the work's dialog shows.
void WhenDialogShows(std::function<void(platform::ProgressDialog*)> act)
{
    // The timer has no parent and polls every 5 ms. It deletes itself with deleteLater from its
    // own timeout once a dialog is visible, so it fires act only once.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // act is captured by value, so it is still valid after WhenDialogShows has returned.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (platform::ProgressDialog* dialog = platform::VisibleProgressDialog()) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

}  // namespace

class LongWorkTest : public QObject {
    Q_OBJECT
private slots:
    // Tests that lower the threshold to 0 get it set back to 500 here before the next one runs.
    void cleanup() { platform::SetLongWorkThreshold(500); }

    void shortWorkShowsNothing()
    {
        bool seen = false;
        QTimer watch;
        // Polls every millisecond whether any progress dialog is visible while the 20 ms of work
        // runs under the 500 threshold.
        QObject::connect(&watch, &QTimer::timeout, [&] { seen = seen || platform::VisibleProgressDialog(); });
        watch.start(1);
        // Atomic because the work sets it on the worker thread while this thread reads it.
        std::atomic<bool> ran{false};
        QCOMPARE(platform::RunLongWork(nullptr, QStringLiteral("x"), [&](WorkProgress& p) { Crawl(p, 20); ran = true; }),
                 WorkEnd::Done);
        QVERIFY(ran);
        QVERIFY(!seen);
        QVERIFY(!platform::LongWorkRunning());
    }

    void dialogShowsProgressAndCancelStopsTheWork()
    {
        // With a threshold of 0, the dialog shows as soon as the work starts.
        platform::SetLongWorkThreshold(0);
        int permilleSeen = 0;
        QString title, label, button;
        WhenDialogShows([&](platform::ProgressDialog* dialog) {
            title = dialog->windowTitle();
            label = dialog->Label->text();
            button = dialog->CancelButton->text();
            // Let the bar move a little, then cancel with the button.
            QTimer::singleShot(150, dialog, [&, dialog] {
                permilleSeen = dialog->Bar->value();
                QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
            });
        });
        // The worker stores its last step here. A value under 5000 after Cancel proves that the
        // loop stopped early.
        std::atomic<int> reached{0};
        const auto start = std::chrono::steady_clock::now();
        const WorkEnd end = platform::RunLongWork(nullptr, QStringLiteral("a.logを読み込み中"), [&](WorkProgress& p) {
            p.StartStep(0, 5000);
            for (int i = 1; i <= 5000; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                reached = i;
                p.Advance(static_cast<std::uint64_t>(i));
            }
        });
        QCOMPARE(end, WorkEnd::Cancelled);
        QCOMPARE(title, QStringLiteral("TAVIX"));
        QCOMPARE(label, QStringLiteral("a.logを読み込み中"));
        QCOMPARE(button, QStringLiteral("キャンセル"));
        QVERIFY(permilleSeen > 0);
        QVERIFY(reached < 5000);
        // Uncancelled, the loop would take about 5 s. The 60 s bound only catches a hang.
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(60));
        QVERIFY(!platform::VisibleProgressDialog());
    }

    void minimisingTheDialogHidesNothing()
    {
        // A window manager's minimise button on the dialog takes its owner
        // with it; both come back at once, and the work goes on.
        QWidget owner;
        owner.show();
        platform::SetLongWorkThreshold(0);
        bool dialogBack = false, ownerBack = false, noMinimiseButton = false;
        WhenDialogShows([&](platform::ProgressDialog* dialog) {
            // Minimising the owner first and then the dialog copies what a window manager does
            // when the dialog is minimised.
            noMinimiseButton = !(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
            owner.setWindowState(Qt::WindowMinimized);
            dialog->setWindowState(Qt::WindowMinimized);
            QTimer::singleShot(100, dialog, [&, dialog] {
                dialogBack = !dialog->isMinimized();
                ownerBack = !owner.isMinimized();
                QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
            });
        });
        // The owner is passed here, so the dialog is tied to the window that was minimised with
        // it.
        const WorkEnd end = platform::RunLongWork(&owner, QStringLiteral("a.logを読み込み中"), [&](WorkProgress& p) {
            p.StartStep(0, 5000);
            for (int i = 1; i <= 5000; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                p.Advance(static_cast<std::uint64_t>(i));
            }
        });
        QCOMPARE(end, WorkEnd::Cancelled);
        QVERIFY(noMinimiseButton);
        QVERIFY(dialogBack);
        QVERIFY(ownerBack);
    }

    void escapeAnywhereCancelsAndNoSecondWorkStartsMeanwhile()
    {
        QPushButton other(QStringLiteral("other"));
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        bool secondRan = false;
        platform::WorkEnd second = WorkEnd::Done;
        // Fires about 30 ms into the first work, from the event loop that the first RunLongWork
        // keeps running. A second RunLongWork started then must return Cancelled without running
        // its body. Escape sent to an unrelated window must cancel the first work.
        QTimer::singleShot(30, [&] {
            second = platform::RunLongWork(nullptr, QStringLiteral("y"), [&](WorkProgress&) { secondRan = true; });
            QTest::keyClick(&other, Qt::Key_Escape);
        });
        // 20000 one-millisecond steps keep the first work running long past the 30 ms timer.
        QCOMPARE(platform::RunLongWork(nullptr, QStringLiteral("x"), [](WorkProgress& p) { Crawl(p, 20000); }),
                 WorkEnd::Cancelled);
        QCOMPARE(second, WorkEnd::Cancelled);
        QVERIFY(!secondRan);
    }

    void messageOfTheWorkIsShownHereWhileTheWorkerWaits()
    {
        MessageRecorder messages;
        bool onUiThread = false;
        std::atomic<bool> workerWent{false};
        bool workerWaited = false;
        // The hook runs while the message is shown. It waits 30 ms, and workerWaited is true only
        // if the worker is still blocked in ShowMessage at that point.
        messages.onShow = [&](const QString&) {
            onUiThread = QThread::currentThread() == qApp->thread();
            QTest::qWait(30);
            workerWaited = !workerWent;
        };
        QCOMPARE(platform::RunLongWork(nullptr, QStringLiteral("x"),
                                       [&](WorkProgress&) {
                                           platform::ShowMessage("これはだめ");
                                           workerWent = true;
                                       }),
                 WorkEnd::Done);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("これはだめ")});
        QVERIFY(onUiThread);
        QVERIFY(workerWaited);
    }

    void exceptionOfTheWorkReachesTheCaller()
    {
        bool thrown = false;
        try {
            // bad_alloc thrown on the worker thread must come out of RunLongWork on the caller's
            // thread, with no work left marked as running.
            platform::RunLongWork(nullptr, QStringLiteral("x"), [](WorkProgress&) { throw std::bad_alloc(); });
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        QVERIFY(thrown);
        QVERIFY(!platform::LongWorkRunning());
        // Thrown on the user-interface thread by RunOnUiThread: back in the worker.
        bool again = false;
        // Here the throw happens inside RunOnUiThread on the user-interface thread. It is carried
        // back into the worker and from there out to the caller.
        try {
            platform::RunLongWork(nullptr, QStringLiteral("x"), [](WorkProgress&) {
                platform::RunOnUiThread([] { throw std::bad_alloc(); });
            });
        } catch (const std::bad_alloc&) {
            again = true;
        }
        QVERIFY(again);
    }

    void otherWindowsTakeNoInputMeanwhile()
    {
        QPushButton other(QStringLiteral("other"));
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        int clicks = 0;
        QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
        bool afterRan = false;
        std::atomic<bool> poked{false};
        // At about 20 ms, while the work runs, a click and a Space press are sent to the other
        // window. An AfterLongWork callback is queued, and then the worker is let go.
        QTimer::singleShot(20, [&] {
            QTest::mouseClick(&other, Qt::LeftButton);
            QTest::keyClick(&other, Qt::Key_Space);
            platform::AfterLongWork(&other, [&] { afterRan = true; });
            poked = true;
        });
        // The work lasts until the clicks have been tried, however slow the machine.
        platform::RunLongWork(nullptr, QStringLiteral("x"), [&poked](WorkProgress&) {
            // The worker waits for poked, up to 60000 ms, so the input is always tried while the
            // work is still running.
            for (int ms = 0; !poked && ms < 60000; ++ms)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        QVERIFY(poked);
        // No click got through, so input to other windows was blocked during the work.
        QCOMPARE(clicks, 0);
        QVERIFY(!afterRan);  // queued for when the work has ended
        // QTRY_VERIFY spins the event loop until the queued callback has run after the work.
        QTRY_VERIFY(afterRan);
        // Once the work is over, the same click is counted.
        QTest::mouseClick(&other, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }
};

TAVIX_GUI_TEST_MAIN(LongWorkTest)
#include "long_work_test.moc"
