// Nothing the desktop program does to a log writes to it: opening it with
// the open command, loading, clicking mails, searching with all three
// buttons and closing it leave its bytes, its modification and change times
// and its folder as they were.
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// Snapshot of one log: its whole contents plus its modification and status-change times to the
// nanosecond. The times stay zeroed when stat fails, and the bytes stay empty when the file cannot
// be opened.
struct Stamp {
    QByteArray bytes;
    timespec modified{};
    timespec changed{};
};

Stamp StampOf(const QString& path)
{
    Stamp s;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        s.bytes = f.readAll();
    struct stat st;
    // encodeName gives the local 8-bit form of the path, so stat looks at the same file that QFile
    // just read.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        s.modified = st.st_mtim;
        s.changed = st.st_ctim;
    }
    return s;
}

// timespec has no operator==, so seconds and nanoseconds are compared field by field. The change
// time also moves when only metadata is altered, so a write that keeps the bytes and the
// modification time still shows.
bool Same(const Stamp& a, const Stamp& b)
{
    return a.bytes == b.bytes && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec && a.changed.tv_sec == b.changed.tv_sec &&
           a.changed.tv_nsec == b.changed.tv_nsec;
}

}  // namespace

class LogsUnchangedTest : public QObject {
    Q_OBJECT
private slots:
    void init() { CreateMainWindow(); }
    void cleanup() { DestroyMainWindow(); }

    void openSearchCloseLeavesLogsAlone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString becky = WriteBeckyLog(dir, "inbox.log", ChainThreads(12, 4));
        // The second record's header holds an embedded NUL. The length is therefore taken from
        // sizeof minus the terminator, which keeps every byte after the NUL.
        static const char kNotes[] =
            "\f\n$AdditionalHeaders: Message-Id: <n1@x>\nSubject:  Notes one\nPostedDate:  03/02/01 10:00:00\n"
            "From:  a\n$Revisions: r\nbody one\n\f\n"
            "$AdditionalHeaders: Message-Id: <n2@x>\0In-Reply-To: <n1@x>\nSubject:  Re: Notes one\n"
            "PostedDate:  03/02/02 10:00:00\nFrom:  b\n$Revisions: r\nbody two\n\f\n";
        const QString notes = WriteFile(dir, "export.txt", std::string(kNotes, sizeof kNotes - 1));
        const QStringList logs = {becky, notes};
        for (const QString& path : logs) {
            // Both access and modification times go back to the same fixed past second (1000000000
            // s), so a later write shows as a changed time even within the clock tick of the
            // file's creation.
            const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0), 0);
        }
        // Stamps are taken only after utimensat, because that call itself moves each file's change
        // time to now.
        std::vector<Stamp> before;
        for (const QString& path : logs)
            before.push_back(StampOf(path));
        // Hidden and system entries are listed too, so any new file left beside the logs changes
        // the list.
        const QStringList namesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

        MessageRecorder messages;  // no box may wait for an answer
        {
            // Scoped so the dialog answer is destroyed as soon as the open command returns.
            OpenDialogAnswer answer(logs);
            Tavix->menuFileOpenClick(Tavix->menuFileOpen);
        }
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(Tavix->Window.size(), std::size_t{2});
        for (TfrmView* view : Tavix->Window) {
            QVERIFY(view->Loaded());
            // Clicking the second node of each viewer shows a mail, so its body is read from the
            // log.
            ClickNode(view->TreeView, 1);
        }
        // Checking every row of the file list makes each of the three searches run over both logs.
        for (int i = 0; i < frmFile->CheckList->count(); ++i)
            frmFile->CheckList->item(i)->setCheckState(Qt::Checked);
        const std::pair<const char*, QToolButton*> searches[] = {
            {"mail", Tavix->ToolButtonNew}, {"1", Tavix->ToolButtonAnd}, {"notes", Tavix->ToolButtonOr}};
        for (const auto& [word, button] : searches) {
            Tavix->SerchEdit->setText(QString::fromLatin1(word));
            button->click();
        }
        QVERIFY(Tavix->SerchWindow != nullptr);
        // Each close removes window 0, so the remaining log moves into index 0 and the same call
        // closes it.
        Tavix->CloseFile(0);
        Tavix->CloseFile(0);
        QCOMPARE(Tavix->Window.size(), std::size_t{0});

        for (int i = 0; i < logs.size(); ++i)
            QVERIFY2(Same(StampOf(logs[i]), before[std::size_t(i)]), qPrintable(logs[i]));
        // The folder's listing must match the one taken before anything was opened.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), namesBefore);
    }
};

TAVIX_GUI_TEST_MAIN(LogsUnchangedTest)
#include "logs_unchanged_test.moc"
