// Loading and searching as long work in the program: the dialog shows
// past the threshold with the log's name or the word; Cancel leaves the
// viewer, the hits, the result window and the search box as they were;
// closing the main window meanwhile stops the work and then closes.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QLabel>
#include <QMdiArea>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailPane.h"
#include "forms/MailTreeModel.h"
#include "forms/fSerch.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "platform/widgets/LongWork.h"
#include "platform/widgets/ProgressDialog.h"
#include "readers/becky.h"
#include "session/OpenLogs.h"
#include "settings/OpenFileList.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// Reads the file, then takes its time (up to a minute) before it says it
// is done, reporting progress and heeding the cancel wish as a reader does.
struct SlowReader : becky {
    bool Read(std::string fileName) override
    {
        if (!becky::Read(fileName))
            return false;
        ++reads;
        dawdling = true;
        Progress().StepTotal(60000);
        for (int ms = 1; ms <= 60000; ++ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Progress().Advance(static_cast<std::uint64_t>(ms));
        }
        return true;
    }
    // Set once some SlowReader has read its file and dawdles.
    static inline std::atomic<bool> dawdling{false};
    static inline std::atomic<int> reads{0};
};

// Once the work's dialog shows and a SlowReader dawdles: records the
// dialog's label, then runs act.
void WhenDialogShows(QString& label, std::function<void(platform::ProgressDialog*)> act)
{
    SlowReader::dawdling = false;
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &label, act] {
        platform::ProgressDialog* dialog = platform::VisibleProgressDialog();
        if (dialog && SlowReader::dawdling) {
            timer->stop();
            timer->deleteLater();
            label = dialog->Label->text();
            act(dialog);
        }
    });
    timer->start();
}

// Stands between a log and its viewer: looks at the load as the viewer's
// tree is filled (its last stage) and, when asked, cancels it there, as a
// click on Cancel landing in that stage does.
struct TreeFillWatch : session::LogView {
    // Stands in for view as the one its entry tells, while this lives.
    explicit TreeFillWatch(TfrmView* view) : view(view), entry(view->Entry()) { entry.View = this; }
    ~TreeFillWatch() override { entry.View = view; }
    TreeFillWatch(const TreeFillWatch&) = delete;
    TreeFillWatch& operator=(const TreeFillWatch&) = delete;
    void PrepareLoaded(const mailcut& log, WorkProgress& progress) override
    {
        ++fills;
        before = progress.Permille();
        if (cancel)
            progress.Cancel();
        view->PrepareLoaded(log, progress);
        after = progress.Permille();
    }
    void LogLoaded() override { view->LogLoaded(); }
    void LoadDropped() override { view->LoadDropped(); }

    session::LogView* view;
    session::OpenLog& entry;
    bool cancel = false;
    int fills = 0;
    int before = -1;  // permille as the fill starts
    int after = -1;   // and once it has run
};

void ClickCancel(platform::ProgressDialog* dialog)
{
    QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
}

void Tick(int line)
{
    frmFile->CheckList->item(line)->setCheckState(Qt::Checked);
}

}  // namespace

class LongWorkFlowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        a_ = WriteBeckyLog(dir_, "a.log", ChainThreads(6, 3));
        b_ = WriteBeckyLog(dir_, "b.log", ChainThreads(4, 2));
        c_ = WriteBeckyLog(dir_, "c.log", ChainThreads(5, 5));
        CreateMainWindow();
        platform::SetLongWorkThreshold(0);
    }
    void cleanup()
    {
        platform::SetLongWorkThreshold(500);
        DestroyMainWindow();
    }

    void cancelledLoadLeavesTheViewerAsBefore()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        TfrmView* view = Tavix->Window[0];
        view->Entry().Log = std::make_unique<SlowReader>();
        SlowReader::reads = 0;
        QString label;
        bool secondLoad = true;
        WhenDialogShows(label, [&](platform::ProgressDialog* dialog) {
            // Activated again meanwhile (a box closed): no second load beside it.
            secondLoad = view->LoadLog();
            ClickCancel(dialog);
        });
        QVERIFY(!view->LoadLog());
        QCOMPARE(label, QStringLiteral("a.logを読み込み中"));
        QVERIFY(!secondLoad);
        QCOMPARE(SlowReader::reads.load(), 1);
        QVERIFY(!view->Loaded());
        QVERIFY(view->Log()->Mails.empty());
        QCOMPARE(view->Pane->Model->NodeCount(), 0);
        QVERIFY(!platform::VisibleProgressDialog());

        // The next activation reads it again, with a plain reader.
        QVERIFY(view->LoadLog());
        QCOMPARE(view->Log()->Mails.size(), std::size_t{6});
        QCOMPARE(view->Pane->Model->NodeCount(), 6);
    }

    void cancelDuringTheTreeFillLeavesTheViewerAsBefore()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        TfrmView* view = Tavix->Window[0];
        TreeFillWatch watch(view);
        watch.cancel = true;
        QVERIFY(!view->LoadLog());
        QCOMPARE(watch.fills, 1);
        // Named, not loaded, no mails, no nodes: as any cancelled load.
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        QCOMPARE(view->windowTitle(), QStringLiteral("a.log"));
        QCOMPARE(view->GetFileName(), PathBytes(a_));
        QVERIFY(!view->Loaded());
        QVERIFY(view->Log()->Mails.empty());
        QCOMPARE(view->Pane->Model->NodeCount(), 0);
        QVERIFY(!platform::VisibleProgressDialog());

        // The next load works, and the bar moves in that last stage: from
        // where threading ended toward the end.
        watch.cancel = false;
        QVERIFY(view->LoadLog());
        QCOMPARE(watch.fills, 2);
        QVERIFY(view->Loaded());
        QCOMPARE(view->Log()->Mails.size(), std::size_t{6});
        QCOMPARE(view->Pane->Model->NodeCount(), 6);
        QCOMPARE(view->Pane->Model->NodeLevel(2), 2);
        QVERIFY2(watch.before >= 666 && watch.before < 700, qPrintable(QString::number(watch.before)));
        QVERIFY2(watch.after > watch.before && watch.after <= 1000, qPrintable(QString::number(watch.after)));
    }

    void cancelledLoadOfARestoredViewerStaysCancelled()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        TfrmView* view = Tavix->Window[0];
        QVERIFY(view->isMinimized());
        view->Entry().Log = std::make_unique<SlowReader>();
        SlowReader::reads = 0;
        QString label;
        WhenDialogShows(label, ClickCancel);
        // Restored and activated from the file list, as by a double-click.
        frmFile->CheckList->setCurrentRow(0);
        frmFile->CheckListDblClick();
        // The second step of that restore, as a window manager delivers it
        // once the load has returned: the same activation.
        emit view->windowStateChanged(Qt::WindowMinimized, Qt::WindowActive);
        QTest::qWait(50);
        QVERIFY(!view->isMinimized());
        QCOMPARE(SlowReader::reads.load(), 1);
        QVERIFY(!view->Loaded());
        QCOMPARE(view->Pane->Model->NodeCount(), 0);

        // Activated afresh later, it loads.
        Tavix->MdiArea->setActiveSubWindow(frmFile);
        Tavix->MdiArea->setActiveSubWindow(view);
        QVERIFY(view->Loaded());
        QCOMPARE(view->Pane->Model->NodeCount(), 6);
    }

    void cancelledSearchLeavesHitsResultAndWordAsBefore()
    {
        OpenDialogAnswer answer(QStringList{a_, b_, c_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(Tavix->Window.size(), std::size_t{3});
        Tick(0);
        Tavix->SerchEdit->setText(QStringLiteral("Mail 1"));
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        // b (unloaded) loads completely before c's slow load is cancelled.
        CloseAndReopenUnloaded();
        const QStringList resultBefore = TreeLines(Tavix->SerchWindow->TreeView);
        const QString statusBefore = Tavix->Infomation->text();
        const std::set<int> hitsBefore = Tavix->Window[0]->Log()->Hits;
        QVERIFY(!hitsBefore.empty());
        QVERIFY(!resultBefore.isEmpty());
        Tick(1);
        Tick(2);
        Tavix->Window[2]->Entry().Log = std::make_unique<SlowReader>();
        QString label;
        WhenDialogShows(label, ClickCancel);
        // Published, this AND would empty a's hits.
        Tavix->SerchEdit->setText(QStringLiteral("Mail 4"));
        QTest::mouseClick(Tavix->ToolButtonAnd, Qt::LeftButton);

        QCOMPARE(label, QStringLiteral("検索中: Mail 4"));
        QCOMPARE(Tavix->SerchEdit->text(), QStringLiteral("Mail 4"));
        QCOMPARE(Tavix->Window[0]->Log()->Hits, hitsBefore);
        QCOMPARE(TreeLines(Tavix->SerchWindow->TreeView), resultBefore);
        QCOMPARE(Tavix->Infomation->text(), statusBefore);
        QVERIFY(Tavix->Window[1]->Loaded());  // its load had finished
        QVERIFY(Tavix->Window[1]->Log()->Hits.empty());
        QCOMPARE(Tavix->Window[1]->Pane->Model->NodeCount(), 4);
        QVERIFY(!Tavix->Window[2]->Loaded());
        QVERIFY(Tavix->Window[2]->Log()->Mails.empty());

        // A search runs to its end once nothing slows it.
        Tavix->SerchEdit->setText(QStringLiteral("Mail 2"));
        QTest::mouseClick(Tavix->ToolButtonAnd, Qt::LeftButton);
        QVERIFY(Tavix->SerchEdit->text().isEmpty());
        QVERIFY(Tavix->Window[2]->Loaded());
        QCOMPARE(Tavix->Window[0]->Log()->Hits, hitsBefore);  // "Mail 2" shares the thread of "Mail 1"
    }

    void closingTheProgramStopsTheWorkThenCloses()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        TfrmView* view = Tavix->Window[0];
        view->Entry().Log = std::make_unique<SlowReader>();
        QString label;
        WhenDialogShows(label, [](platform::ProgressDialog*) { Tavix->close(); });
        const auto start = std::chrono::steady_clock::now();
        QVERIFY(!view->LoadLog());
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(30));
        QVERIFY(Tavix->isVisible());  // closes only once the work has stopped
        QTRY_VERIFY(!Tavix->isVisible());
        // FormClose ran: the open files were written, the viewers are gone.
        QCOMPARE(settings::ReadFileNames((SettingsDir() + QStringLiteral("/Tavix.ini")).toStdString()),
                 std::vector<std::string>{PathBytes(a_)});
        QVERIFY(Tavix->Window.empty());
    }

private:
    // Leaves a loaded with its hits and opens b and c unloaded after it.
    void CloseAndReopenUnloaded()
    {
        while (Tavix->Window.size() > 1)
            Tavix->CloseFile(1);
        QVERIFY(Tavix->AddFileName(PathBytes(b_)));
        QVERIFY(Tavix->AddFileName(PathBytes(c_)));
    }

    QTemporaryDir dir_;
    QString a_, b_, c_;
};

TAVIX_GUI_TEST_MAIN(LongWorkFlowTest)
#include "long_work_flow_test.moc"
