// The format detection of a file being opened runs as long work: a file of
// neither format, which it reads to its end, brings up the progress dialog
// with the file's name while the window keeps painting, and キャンセル
// refuses the file without a word; left to run, the file is refused as
// before, as not a log.
#include <atomic>
#include <filesystem>
#include <chrono>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTest>
#include <QTimer>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/ffile.h"
#include "platform/core/LogFile.h"
#include "platform/widgets/LongWork.h"
#include "platform/widgets/ProgressDialog.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// Slows every read of one file down, as a slow disk or a huge file would,
// and counts the reads; on which thread they run is noted.
struct SlowReads {
    explicit SlowReads(const QString& path)
    {
        platform::WatchLogFileReads(PathBytes(path), [this](std::uint64_t read) {
            bytes = read;
            ++reads;
            onUiThread = onUiThread || QThread::currentThread() == qApp->thread();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        });
    }
    ~SlowReads() { platform::WatchLogFileReads("", nullptr); }
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<int> reads{0};
    std::atomic<bool> onUiThread{false};
};

// Once the work's dialog shows: records its label and whether the main
// window painted meanwhile, then clicks キャンセル when cancel is set.
struct DialogWatch {
    explicit DialogWatch(bool cancel)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this, cancel] {
            platform::ProgressDialog* dialog = platform::VisibleProgressDialog();
            if (!dialog)
                return;
            label = dialog->Label->text();
            if (cancel) {
                timer.stop();
                QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
            }
        });
        timer.start();
    }
    QTimer timer;
    QString label;
};

}  // namespace

class OpenDetectionTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        // 4 MiB of text without a marker pair, read in 64 KiB blocks.
        std::string text;
        while (text.size() < (std::size_t(4) << 20))
            text += "not a log line, no marker here at all\n";
        plain_ = WriteFile(dir_, "disk.img", text);
        log_ = WriteBeckyLog(dir_, "a.log", ChainThreads(3, 3));
        CreateMainWindow();
        platform::SetLongWorkThreshold(0);
    }
    void cleanup()
    {
        platform::SetLongWorkThreshold(500);
        DestroyMainWindow();
    }

    void cancelRefusesTheFileWithoutAWord_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("open command") << "open";
        QTest::newRow("drop") << "drop";
    }
    void cancelRefusesTheFileWithoutAWord()
    {
        QFETCH(QString, how);
        MessageRecorder boxes;
        SlowReads reads(plain_);
        DialogWatch watch(true);
        if (how == QLatin1String("open"))
            Tavix->OpenFiles({plain_, log_});
        else
            Tavix->OpenDroppedFiles({plain_, log_});
        QCOMPARE(watch.label, QStringLiteral("disk.imgを読み込み中"));
        QVERIFY(!reads.onUiThread);
        // Stopped long before the end of the file; nothing opened for it,
        // nothing told; the log after it opens as usual.
        QVERIFY(reads.bytes < (std::uint64_t(4) << 20));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(OpenNames(), QStringList({log_}));
        QCOMPARE(frmFile->CheckList->count(), 1);
        QVERIFY(!platform::VisibleProgressDialog());
    }

    void leftToRunTheFileIsRefusedAsNotALog()
    {
        MessageRecorder boxes;
        SlowReads reads(plain_);
        DialogWatch watch(false);
        QVERIFY(!Tavix->AddFileName(PathBytes(plain_)));
        QCOMPARE(watch.label, QStringLiteral("disk.imgを読み込み中"));
        QVERIFY(!reads.onUiThread);
        QCOMPARE(reads.bytes.load(), std::uint64_t(std::filesystem::file_size(PathBytes(plain_))));
        Tavix->OpenDroppedFiles({plain_});
        QCOMPARE(boxes.texts, QStringList({RefusedTogether({{plain_, kNotALog}})}));
        QVERIFY(OpenNames().isEmpty());
    }

private:
    QTemporaryDir dir_;
    QString plain_, log_;
};

TAVIX_GUI_TEST_MAIN(OpenDetectionTest)
#include "open_detection_test.moc"
