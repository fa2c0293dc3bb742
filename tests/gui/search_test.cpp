// The search commands and the result window.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>
#include <QTreeView>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailPane.h"
#include "forms/MailTextView.h"
#include "forms/MailTreeModel.h"
#include "forms/fSerch.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "platform/widgets/WaitCursor.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// The warning expected when New is clicked with an empty search box; emptyWord checks that it is
// the only message and that no result window appears.
const QString kNoWord = QStringLiteral("検索する単語が入力されていません");
// The box expected whenever a search leaves the result empty; wordCodePage932CannotHold expects it
// twice, once per search that ends with 0 groups.
const QString kNoData = QStringLiteral("データがありません");

// Log A: four threads, one of them three levels deep.
std::vector<TestMail> LogA()
{
    // The third field names the parent: Alpha has one reply, Gamma is a chain c1, c2, c3 two
    // levels deep, and d1 has no subject, so its line reads "non-title". "apple" is in a1, b1 and
    // c3, giving 3 threads; "cherry" is in b1 and d1, giving 2.
    return {
        {"01 Mar 2002 10:00:00 +0900", "a1@x", "", "Alpha plan", "apple\n"},
        {"01 Mar 2002 11:00:00 +0900", "a2@x", "a1@x", "Re: Alpha", "banana\n"},
        {"02 Mar 2002 10:00:00 +0900", "b1@x", "", "Beta", "apple cherry\n"},
        {"03 Mar 2002 10:00:00 +0900", "c1@x", "", "Gamma", "nothing\n"},
        {"03 Mar 2002 11:00:00 +0900", "c2@x", "c1@x", "Re: Gamma", "still nothing\n"},
        {"03 Mar 2002 12:00:00 +0900", "c3@x", "c2@x", "Re: Re: Gamma", "an apple deep down\n"},
        {"04 Mar 2002 10:00:00 +0900", "d1@x", "", "", "cherry\n"},
    };
}

// Log B: two threads.
std::vector<TestMail> LogB()
{
    // "APPLE" in upper case tests that case is ignored, and "会議" appears only in a subject, so
    // japaneseWord's single hit comes from the subject text.
    return {
        {"01 Apr 2002 10:00:00 +0900", "e1@x", "", "Delta 会議", "APPLE pie\n"},
        {"01 Apr 2002 11:00:00 +0900", "e2@x", "e1@x", "Re: Delta", "grape\n"},
        {"02 Apr 2002 10:00:00 +0900", "f1@x", "", "Epsilon", "banana split\n"},
    };
}

// Rows of the check list follow the order the logs were opened (a is row 0, b row 1, and a log
// added later is row 2); only ticked logs take part in a search.
void Tick(int line, bool on)
{
    frmFile->CheckList->item(line)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Types a text into the search box key by key (any characters).
void Type(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is two UTF-16 units; sending both in one event keeps
        // the emoji whole instead of splitting it into lone surrogates.
        const qsizetype len = text[i].isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, len));
        QApplication::sendEvent(Tavix->SerchEdit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text.mid(i, len));
        QApplication::sendEvent(Tavix->SerchEdit, &release);
        // Together with the loop's ++i this skips the low surrogate that was already sent.
        i += len - 1;
    }
}

void Search(const QString& word, QToolButton* button)
{
    Type(word);
    // Checks that the key events really reached the edit before the button is clicked, so a failed
    // search is not mistaken for a typing problem.
    QCOMPARE(Tavix->SerchEdit->text(), word);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString Status()
{
    return Tavix->Infomation->text();
}

QStringList ResultLines()
{
    // Each line is a subject prefixed by one dot per reply level, as the expected lists show.
    return TreeLines(Tavix->SerchWindow->TreeView);
}

}  // namespace

class SearchTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        a_ = WriteBeckyLog(dir_, "a.log", LogA());
        b_ = WriteBeckyLog(dir_, "b.log", LogB());
        CreateMainWindow();
        // The answer stays in force for this scope, so the open command receives both paths
        // without showing a dialog.
        OpenDialogAnswer answer(QStringList{a_, b_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(Tavix->Window.size(), std::size_t{2});
    }
    void cleanup()
    {
        DestroyMainWindow();
    }

    // An empty word is refused before any search starts: no window is created, the status keeps
    // its initial text and no log gets hits.
    void emptyWord()
    {
        MessageRecorder messages;
        Tick(0, true);
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{kNoWord});
        QVERIFY(Tavix->SerchWindow == nullptr);
        QCOMPARE(Status(), QStringLiteral("Infomation"));
        QVERIFY(Tavix->Window[0]->Log()->Hits.empty());
    }

    // With no ticked log the search still runs and creates the window and the status, but it finds
    // nothing, warns and clears the box.
    void noTickedFile()
    {
        MessageRecorder messages;
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        QCOMPARE(messages.texts, QStringList{kNoData});
        QCOMPARE(Status(), QStringLiteral("0 Group HIT"));
        QVERIFY(Tavix->SerchWindow != nullptr);
        QVERIFY(Tavix->SerchWindow->isVisible());
        QCOMPARE(Tavix->SerchWindow->windowTitle(), QStringLiteral("Serch Result"));
        QCOMPARE(Tavix->SerchWindow->Pane->Model->NodeCount(), 0);
        QVERIFY(Tavix->SerchEdit->text().isEmpty());
        // Unticked logs are not touched.
        QVERIFY(Tavix->Window[0]->Log()->Hits.empty());
    }

    void newThenAndThenOr()
    {
        MessageRecorder messages;
        Tick(0, true);
        Tick(1, true);
        // Case of ASCII letters does not count; "apple" is in three threads
        // of a (once only in a reply at depth 2) and one of b.
        Search(QStringLiteral("Apple"), Tavix->ToolButtonNew);
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(Status(), QStringLiteral("4 Group HIT"));
        QVERIFY(Tavix->SerchEdit->text().isEmpty());
        // Whole threads are listed even where only one mail matches, so Re: Alpha appears although
        // it holds "banana". Logs appear in order a then b.
        QCOMPARE(ResultLines(), (QStringList{
                                    "Alpha plan", ".Re: Alpha",
                                    "Beta",
                                    "Gamma", ".Re: Gamma", "..Re: Re: Gamma",
                                    "Delta 会議", ".Re: Delta",
                                }));

        // AND keeps only threads that were already hits: "banana" is in Alpha and Epsilon, but
        // Epsilon had no hit, so 1 group is left.
        Search(QStringLiteral("banana"), Tavix->ToolButtonAnd);
        QCOMPARE(Status(), QStringLiteral("1 Group HIT"));
        QCOMPARE(ResultLines(), (QStringList{"Alpha plan", ".Re: Alpha"}));

        // OR adds to the earlier result: Alpha, plus Beta and the untitled mail for "cherry",
        // makes 3.
        Search(QStringLiteral("cherry"), Tavix->ToolButtonOr);
        QCOMPARE(Status(), QStringLiteral("3 Group HIT"));
        QCOMPARE(ResultLines(), (QStringList{"Alpha plan", ".Re: Alpha", "Beta", "non-title"}));

        // AND on a log without hits finds nothing there.
        Search(QStringLiteral("grape"), Tavix->ToolButtonOr);
        // "grape" adds the Delta thread of b to the 3 groups of a, giving 4.
        QCOMPARE(Status(), QStringLiteral("4 Group HIT"));
        Search(QStringLiteral("pie"), Tavix->ToolButtonAnd);
        QCOMPARE(Status(), QStringLiteral("1 Group HIT"));
        QCOMPARE(ResultLines(), (QStringList{"Delta 会議", ".Re: Delta"}));
        QVERIFY(messages.texts.isEmpty());
    }

    void japaneseWord()
    {
        Tick(1, true);
        Search(QStringLiteral("会議"), Tavix->ToolButtonNew);
        QCOMPARE(Status(), QStringLiteral("1 Group HIT"));
    }

    void menuItemRunsANewSearch()
    {
        Tick(0, true);
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        Type(QStringLiteral("cherry"));
        Tavix->menuSerch->trigger();
        // An OR would have kept Alpha and Gamma as well and shown 4.
        QCOMPARE(Status(), QStringLiteral("2 Group HIT"));  // Beta and the untitled one, not an OR
        QVERIFY(Tavix->SerchEdit->text().isEmpty());
    }

    void wordCodePage932CannotHold()
    {
        MessageRecorder messages;
        Tick(0, true);
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        QCOMPARE(Status(), QStringLiteral("3 Group HIT"));
        // A word that cannot be stored in code page 932 matches nothing. With OR that leaves the 3
        // groups alone and shows no box.
        Search(QStringLiteral("appl\u00E4"), Tavix->ToolButtonOr);  // ä is not in code page 932
        QCOMPARE(Status(), QStringLiteral("3 Group HIT"));
        // With AND the same unmatched word empties the result; this is the first of the two
        // expected boxes.
        Search(QStringLiteral("\U0001F600"), Tavix->ToolButtonAnd);
        QCOMPARE(Status(), QStringLiteral("0 Group HIT"));
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        // A New search with such a word also ends at 0 groups and gives the second box.
        Search(QStringLiteral("\u00E4"), Tavix->ToolButtonNew);
        QCOMPARE(Status(), QStringLiteral("0 Group HIT"));
        QVERIFY(Tavix->SerchEdit->text().isEmpty());
        QCOMPARE(messages.texts, (QStringList{kNoData, kNoData}));
    }

    void untickedLogKeepsItsHits()
    {
        Tick(0, true);
        Tick(1, true);
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        Tick(1, false);
        // Only a is searched: Alpha is the one thread with both words, so 1.
        Search(QStringLiteral("banana"), Tavix->ToolButtonAnd);  // only a
        QCOMPARE(Status(), QStringLiteral("1 Group HIT"));
        QCOMPARE(Tavix->Window[1]->Log()->Hits.size(), std::size_t{1});  // Delta still hit
        Tick(1, true);
        // The next rebuild lists the older hits of b too.
        Search(QStringLiteral("zzz"), Tavix->ToolButtonOr);
        // "zzz" finds nothing, yet the rebuilt list includes b's earlier hit, which was kept while
        // b was unticked: Alpha plus Delta makes 2.
        QCOMPARE(Status(), QStringLiteral("2 Group HIT"));
        QCOMPARE(ResultLines(), (QStringList{"Alpha plan", ".Re: Alpha", "Delta 会議", ".Re: Delta"}));
    }

    void searchLoadsAViewerNeverShown()
    {
        const QString c = WriteBeckyLog(dir_, "c.log", LogB());
        // A log added this way gets a viewer that has not read its file yet.
        QVERIFY(Tavix->AddFileName(PathBytes(c)));
        TfrmView* view = Tavix->Window[2];
        QVERIFY(!view->Loaded());
        Tick(2, true);
        // c.log is a copy of log B, so "grape" in the Delta reply gives one group.
        Search(QStringLiteral("grape"), Tavix->ToolButtonNew);
        QVERIFY(view->Loaded());
        QCOMPARE(Status(), QStringLiteral("1 Group HIT"));
    }

    void closedLogLeavesTheResult()
    {
        MessageRecorder messages;
        Tick(0, true);
        Tick(1, true);
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        frmFile->CheckList->setCurrentRow(0);
        // Closing a rebuilds the result from b alone, which leaves only the Delta thread.
        Tavix->menuFileCloseClick(Tavix->menuFileClose);
        QCOMPARE(Status(), QStringLiteral("1 Group HIT"));
        QCOMPARE(ResultLines(), (QStringList{"Delta 会議", ".Re: Delta"}));
        // While the box waits (and the windows repaint) the result lists
        // no mail of the log that is gone.
        QList<int> listedWhileWaiting;
        // Counts both the stored hit mails and the tree nodes, so any leftover entry from the
        // closed logs would make the sum above 0.
        messages.onShow = [&listedWhileWaiting](const QString&) {
            listedWhileWaiting.append(static_cast<int>(Tavix->SerchWindow->HitMails.size()) +
                                      Tavix->SerchWindow->Pane->Model->NodeCount());
        };
        frmFile->CheckList->setCurrentRow(0);
        // Row 0 is now b; closing it leaves no hits, which brings the kNoData box.
        Tavix->menuFileCloseClick(Tavix->menuFileClose);
        QCOMPARE(Status(), QStringLiteral("0 Group HIT"));
        QCOMPARE(Tavix->SerchWindow->Pane->Model->NodeCount(), 0);
        QCOMPARE(messages.texts, QStringList{kNoData});
        QCOMPARE(listedWhileWaiting, QList<int>{0});
    }

    void normalCursorWhileABoxWaits()
    {
        // A search that finds nothing says so while the search still runs.
        MessageRecorder messages;
        QList<bool> waitCursorShown;
        // Records whether an override cursor is active at the moment each box is shown.
        messages.onShow = [&waitCursorShown](const QString&) {
            waitCursorShown.append(QApplication::overrideCursor() != nullptr);
        };
        Tick(0, true);
        Search(QStringLiteral("zzz"), Tavix->ToolButtonNew);
        QCOMPARE(messages.texts, QStringList{kNoData});
        QCOMPARE(waitCursorShown, QList<bool>{false});
        QVERIFY(QApplication::overrideCursor() == nullptr);

        // Work that goes on after the box shows the wait cursor again.
        {
            // The scope sets the wait cursor, and leaving it must remove the override again, as
            // the final check shows.
            platform::WaitCursor wait;
            platform::ShowMessageBox(QStringLiteral("これはだめ"));
            QVERIFY(QApplication::overrideCursor() != nullptr);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QCOMPARE(waitCursorShown, (QList<bool>{false, false}));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void minimisedResultWindowIsRestoredAndCreatedOnce()
    {
        Tick(0, true);
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        TfrmSerch* window = Tavix->SerchWindow;
        // Only minimised, the window stays in the MDI area, so the next search reuses the same
        // object.
        window->close();  // its close box only minimises
        QVERIFY(window->isMinimized());
        QVERIFY(Tavix->MdiArea->subWindowList().contains(window));
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        QCOMPARE(Tavix->SerchWindow, window);
        QVERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
    }

    void nthLineShowsTheNthMailsBody()
    {
        Tick(0, true);
        Tick(1, true);
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        TfrmSerch* window = Tavix->SerchWindow;
        // Maximised so that the clicked nodes are sure to be on screen.
        window->showMaximized();
        const QStringList bodies = {"apple", "banana", "apple cherry", "nothing", "still nothing",
                                    "an apple deep down", "APPLE pie", "grape"};
        // One stored mail per listed line: 2 for Alpha, 1 for Beta, 3 for Gamma and 2 for Delta
        // make 8, in the same order as bodies.
        QCOMPARE(window->HitMails.size(), std::size_t(bodies.size()));
        // Clicking out of order shows that each click replaces the text with that node's mail
        // rather than adding to it.
        for (int n : {5, 0, 7, 3}) {
            ClickNode(window->TreeView, n);
            QCOMPARE(window->RichEdit->Text(), bodies[n] + QStringLiteral("\n"));
            // Every newly shown body starts scrolled to its first line.
            QCOMPARE(window->RichEdit->FirstVisibleLine(), 0);
        }
        // A new result clears the text.
        Search(QStringLiteral("grape"), Tavix->ToolButtonNew);
        QVERIFY(window->RichEdit->Text().isEmpty());
    }

    void formCloseDestroysTheResultWindow()
    {
        Tick(0, true);
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        QPointer<TfrmSerch> window = Tavix->SerchWindow;
        // Closing the main form deletes the result window outright; the guarded pointer turns
        // null, unlike the minimise done by its close box.
        Tavix->FormClose();
        QVERIFY(window.isNull());
        QVERIFY(Tavix->SerchWindow == nullptr);
        QVERIFY(Tavix->Window.empty());
    }

private:
    // Created once for the whole test object; every init writes a.log and b.log here again, and
    // one test adds c.log.
    QTemporaryDir dir_;
    QString a_, b_;
};

TAVIX_GUI_TEST_MAIN(SearchTest)
#include "search_test.moc"
