// Opening and closing logs: the viewer list and the file list stay aligned.
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// Returns the file list's line texts in display order, for comparison with expected file names.
QStringList Lines()
{
    QStringList lines;
    for (int i = 0; i < frmFile->CheckList->count(); ++i)
        lines.append(frmFile->CheckList->item(i)->text());
    return lines;
}

// Returns the tick state of each line, in the same order as Lines.
QList<bool> Ticks()
{
    QList<bool> ticks;
    for (int i = 0; i < frmFile->CheckList->count(); ++i)
        ticks.append(frmFile->CheckList->Checked(i));
    return ticks;
}

// The tests expect "Infomation" here until a refusal or a close writes a "Message n" text.
QString Status()
{
    return Tavix->Infomation->text();
}

}  // namespace

class RegistryTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        // The first ChainThreads argument matches the mail count each log yields when read: 4, 6
        // and 3. The close tests depend on these counts.
        a_ = WriteBeckyLog(dir_, "a.log", ChainThreads(4, 2));
        b_ = WriteBeckyLog(dir_, "b.log", ChainThreads(6, 3));
        c_ = WriteBeckyLog(dir_, "c.log", ChainThreads(3, 1));
        // This plain text fails format detection and is used for refusals.
        text_ = WriteFile(dir_, "notes.txt", "just some text\n.\nnot a log\n");
        CreateMainWindow();
    }
    void cleanup()
    {
        DestroyMainWindow();
    }

    void startsEmpty()
    {
        QCOMPARE(Status(), QStringLiteral("Infomation"));
        QVERIFY(Tavix->Window.empty());
        QCOMPARE(frmFile->CheckList->count(), 0);
        // No search window exists before any search has run.
        QVERIFY(Tavix->SerchWindow == nullptr);
    }

    void threeFilesWithTheSecondRefused()
    {
        MessageRecorder messages;
        OpenDialogAnswer answer(QStringList{a_, text_, c_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        // One box per refused file, naming it on its second line.
        QCOMPARE(messages.texts, QStringList{RefusedOpen(text_)});
        QCOMPARE(Status(), QStringLiteral("Message 0"));  // a later success does not rewrite it
        QCOMPARE(Tavix->Window.size(), std::size_t{2});
        QCOMPARE(Lines(), (QStringList{"a.log", "c.log"}));
        // Newly added lines start unticked.
        QCOMPARE(Ticks(), (QList<bool>{false, false}));
        // Both were read at once.
        QVERIFY(Tavix->Window[0]->Loaded());
        QVERIFY(Tavix->Window[1]->Loaded());
        // Reading at open time fills Mails, which the unread case below leaves empty.
        QCOMPARE(Tavix->Window[0]->Log()->Mails.size(), std::size_t{4});
        QCOMPARE(Tavix->Window[1]->Log()->Mails.size(), std::size_t{3});
        QCOMPARE(Tavix->Window[0]->GetFileName(), PathBytes(a_));
        QCOMPARE(Tavix->Window[1]->windowTitle(), QStringLiteral("c.log"));
        // Viewers first appear as icons.
        QVERIFY(Tavix->Window[0]->isMinimized());
        QVERIFY(Tavix->Window[1]->isMinimized());
    }

    void successfulOpenLeavesTheStatusText()
    {
        MessageRecorder messages;
        OpenDialogAnswer answer(QStringList{a_});
        Tavix->menuFileOpenClick(Tavix->menuFileOpen);
        QVERIFY(messages.texts.isEmpty());
        // With no refusal, the status keeps its initial text.
        QCOMPARE(Status(), QStringLiteral("Infomation"));
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
    }

    void toolButtonAndMenuItemOpen()
    {
        MessageRecorder messages;
        {
            OpenDialogAnswer answer(QStringList{a_});
            QTest::mouseClick(Tavix->ToolButtonOpen, Qt::LeftButton);
        }
        {
            OpenDialogAnswer answer(QStringList{b_});
            Tavix->menuFileOpen->trigger();
        }
        QCOMPARE(Lines(), (QStringList{"a.log", "b.log"}));
    }

    void duplicatePathIsRefused()
    {
        MessageRecorder messages;
        OpenDialogAnswer answer(QStringList{a_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        // The same answer is given twice. The second open finds the path already present, refuses
        // it and writes "Message 0".
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(messages.texts, QStringList{RefusedOpen(a_)});
        QCOMPARE(Status(), QStringLiteral("Message 0"));
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        // AddFileName also returns false for a duplicate path, and the list does not grow.
        QVERIFY(!Tavix->AddFileName(PathBytes(a_)));
        QCOMPARE(frmFile->CheckList->count(), 1);
    }

    void sameFileUnderAnotherPathIsAlreadyOpen()
    {
        // Opened twice, its threads would count twice in every search.
        const QString other = dir_.path() + QStringLiteral("/./a.log");
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        QVERIFY(!Tavix->AddFileName(PathBytes(other)));
        MessageRecorder messages;
        Tavix->OpenDroppedFiles({other});
        QCOMPARE(messages.texts, QStringList({RefusedTogether({{other, kAlreadyOpen}})}));
        QCOMPARE(Lines(), (QStringList{"a.log"}));
        // The path as first opened is the one kept.
        QCOMPARE(Tavix->Window[0]->GetFileName(), PathBytes(a_));
    }

    void cancelledDialogChangesNothing()
    {
        MessageRecorder messages;
        // nullopt makes the open dialog behave as if cancelled.
        OpenDialogAnswer answer(std::nullopt);
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(Tavix->Window.empty());
        QCOMPARE(Status(), QStringLiteral("Infomation"));
    }

    void refusedWithoutFormatOrFile()
    {
        QVERIFY(!Tavix->AddFileName(PathBytes(text_)));
        QVERIFY(!Tavix->AddFileName(PathBytes(dir_.filePath("missing.log"))));
        // An empty path is refused like a missing file.
        QVERIFY(!Tavix->AddFileName(std::string()));
        QVERIFY(Tavix->Window.empty());
        QCOMPARE(frmFile->CheckList->count(), 0);
    }

    void addFileNameDoesNotReadTheLog()
    {
        // As when the logs of the last run are reopened: Qt activates the new
        // sub-window, which must not count as the viewer's activation.
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        QVERIFY(Tavix->AddFileName(PathBytes(b_)));
        // The wait lets the deferred sub-window activation run before the test checks that it
        // loaded nothing.
        QTest::qWait(50);
        for (TfrmView* view : Tavix->Window) {
            QVERIFY(!view->Loaded());
            // A log object exists from the start but holds no mails until the log is read.
            QVERIFY(view->Log());
            QVERIFY(view->Log()->Mails.empty());
            QVERIFY(view->isMinimized());
        }
        QCOMPARE(Ticks(), (QList<bool>{false, false}));
    }

    void closeWithNothingSelected()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        // With nothing selected, the close command must leave both the viewers and the status
        // alone.
        frmFile->CheckList->clearSelection();
        Tavix->menuFileClose->trigger();
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        QCOMPARE(Status(), QStringLiteral("Infomation"));
    }

    void closeKeepsTheListsAligned_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<bool>>("ticks");
        // status is the total mail count of the logs left open. Closing a leaves 6 + 3 = 9,
        // closing b leaves 4 + 3 = 7, and closing c leaves 4 + 6 = 10.
        QTest::addColumn<QString>("status");
        // Ticks before: a yes, b no, c yes. Mails: a 4, b 6, c 3, all read.
        QTest::newRow("first") << 0 << QStringList{"b.log", "c.log"} << QList<bool>{false, true}
                               << QStringLiteral("Message 9");
        QTest::newRow("middle") << 1 << QStringList{"a.log", "c.log"} << QList<bool>{true, true}
                                << QStringLiteral("Message 7");
        QTest::newRow("last") << 2 << QStringList{"a.log", "b.log"} << QList<bool>{true, false}
                              << QStringLiteral("Message 10");
    }
    void closeKeepsTheListsAligned()
    {
        QFETCH(int, line);
        QFETCH(QStringList, lines);
        QFETCH(QList<bool>, ticks);
        QFETCH(QString, status);
        OpenDialogAnswer answer(QStringList{a_, b_, c_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        frmFile->CheckList->item(2)->setCheckState(Qt::Checked);
        frmFile->CheckList->setCurrentRow(line);
        Tavix->menuFileClose->trigger();
        QCOMPARE(Lines(), lines);
        QCOMPARE(Ticks(), ticks);
        QCOMPARE(Status(), status);
        QCOMPARE(Tavix->Window.size(), std::size_t{2});
        for (int i = 0; i < 2; ++i)
            QCOMPARE(Tavix->Window[static_cast<std::size_t>(i)]->windowTitle(), lines[i]);
        QCOMPARE(Tavix->MdiArea->subWindowList().size(), 3);  // the file list and two viewers

        // No line is selected after the delete: the command closes nothing
        // more until the user selects a line.
        QCOMPARE(frmFile->CheckList->ItemIndex(), -1);
        QVERIFY(frmFile->CheckList->selectedItems().isEmpty());
        // A second close with no selection must leave both lists as they were.
        Tavix->menuFileClose->trigger();
        QCOMPARE(Tavix->Window.size(), std::size_t{2});
        QCOMPARE(Lines(), lines);
    }

    void closedLineLeadsToTheNextViewer()
    {
        OpenDialogAnswer answer(QStringList{a_, b_, c_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        TfrmView* second = Tavix->Window[1];
        frmFile->CheckList->setCurrentRow(0);
        Tavix->menuFileCloseClick(Tavix->menuFileClose);
        frmFile->CheckList->setCurrentRow(0);
        const QRect rect = frmFile->CheckList->visualItemRect(frmFile->CheckList->item(0));
        DoubleClick(frmFile->CheckList->viewport(), rect.center());
        QVERIFY(!second->isMinimized());
        QCOMPARE(Tavix->MdiArea->activeSubWindow(), second);
    }

    void closingTheOnlyLogCountsZero()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        frmFile->CheckList->setCurrentRow(0);
        Tavix->menuFileCloseClick(Tavix->menuFileClose);
        QVERIFY(Tavix->Window.empty());
        QCOMPARE(frmFile->CheckList->count(), 0);
        // With no logs left, the count is zero.
        QCOMPARE(Status(), QStringLiteral("Message 0"));
    }

    void unreadLogsCountZero()
    {
        OpenDialogAnswer answer(QStringList{a_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);  // read: 4 mails
        QVERIFY(Tavix->AddFileName(PathBytes(b_)));         // not read
        QVERIFY(Tavix->AddFileName(PathBytes(c_)));
        frmFile->CheckList->setCurrentRow(2);
        Tavix->menuFileCloseClick(Tavix->menuFileClose);
        // Closing c leaves a, whose 4 mails were read, and b, which was never read and adds
        // nothing, so the status shows 4.
        QCOMPARE(Status(), QStringLiteral("Message 4"));
    }

    void closeFileOutOfRangeDoesNothing()
    {
        // Index 0 with no files, and -1 and 1 with one file, all fall outside the list and change
        // nothing.
        Tavix->CloseFile(0);
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        Tavix->CloseFile(-1);
        Tavix->CloseFile(1);
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        QCOMPARE(Status(), QStringLiteral("Infomation"));
    }

    void formCloseDestroysTheViewers()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(a_)));
        QVERIFY(Tavix->AddFileName(PathBytes(b_)));
        // QPointer clears itself when the viewer is deleted, so isNull shows that FormClose
        // destroyed the viewer rather than only dropping it from Window.
        QPointer<TfrmView> first = Tavix->Window[0];
        Tavix->FormClose();
        QVERIFY(Tavix->Window.empty());
        QVERIFY(first.isNull());
    }

private:
    QTemporaryDir dir_;
    QString a_, b_, c_, text_;
};

TAVIX_GUI_TEST_MAIN(RegistryTest)
#include "registry_test.moc"
