// The log viewer: lazy loading, activation, the tree and the text pane.
#include <QListWidget>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailPane.h"
#include "forms/MailTextView.h"
#include "forms/MailTreeModel.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "readers/becky.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// Text of the box shown for a log that holds no mail; emptyLogTellsOnce expects it exactly once,
// however often that viewer is activated or loaded again.
const QString kNoData = QStringLiteral("データがありません");

// Double-clicks line i of the file list.
void DoubleClickLine(int i)
{
    // The row is made current before the click, so the list's current index is already i when the
    // double-click handler runs.
    frmFile->CheckList->setCurrentRow(i);
    // visualItemRect gives viewport coordinates, which is why the double-click is sent to the
    // viewport and not to the list widget itself.
    const QRect rect = frmFile->CheckList->visualItemRect(frmFile->CheckList->item(i));
    DoubleClick(frmFile->CheckList->viewport(), rect.center());
}

// A log whose threads hold the cases of the tree: depth 3, an empty subject,
// a subject with a leading blank.
std::vector<TestMail> ShapedMails()
{
    // File order fixes the node numbers the tests use: 0 to 3 are one chain of replies, each
    // naming the previous mail's id, so node 3 sits at depth 3; node 4 has no subject and node 5 a
    // subject starting with a blank.
    return {
        {"01 Feb 2001 10:00:00 +0900", "r@x", "", "会議の予定", "予定の本文\n二行目\n"},
        {"01 Feb 2001 11:00:00 +0900", "r1@x", "r@x", "Re: 会議の予定", "返事1\n"},
        {"01 Feb 2001 12:00:00 +0900", "r2@x", "r1@x", "Re: Re: 会議の予定", "返事2\n"},
        {"01 Feb 2001 13:00:00 +0900", "r3@x", "r2@x", "深さ3", "返事3\n"},
        {"02 Feb 2001 10:00:00 +0900", "e@x", "", "", "件名なし\n"},
        {"03 Feb 2001 10:00:00 +0900", "b@x", "", " 空白で始まる", "表示ソフト\n"},
    };
}

}  // namespace

// init writes the logs into the temporary directory and builds a fresh main window, and cleanup
// destroys it, so in every slot Window and the file list start empty and indexes follow the order
// in which files are added.
class ViewerTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        shaped_ = WriteBeckyLog(dir_, "inbox.log", ShapedMails());
        // other_ exists so that two viewers are open and the test can show that one viewer's
        // activation leaves the other unloaded.
        other_ = WriteBeckyLog(dir_, "other.log", ChainThreads(5, 5));
        // Detected as a Becky log ("." then "From"), but no mail has a date:
        // nothing is stored.
        empty_ = WriteFile(dir_, "empty.log", "From: a\nMessage-Id: <1@x>\n.\nFrom: b\nMessage-Id: <2@x>\n.\n");
        CreateMainWindow();
    }
    void cleanup()
    {
        DestroyMainWindow();
    }

    void doubleClickRestoresAndLoadsOnce()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(other_)));
        QVERIFY(Tavix->AddFileName(PathBytes(shaped_)));
        TfrmView* view = Tavix->Window[1];
        QVERIFY(view->isMinimized());
        QVERIFY(!view->Loaded());

        DoubleClickLine(1);
        QVERIFY(!view->isMinimized());
        QCOMPARE(Tavix->MdiArea->activeSubWindow(), view);
        QVERIFY(view->Loaded());
        QCOMPARE(view->Log()->Mails.size(), std::size_t{6});
        // Only the double-clicked viewer is read; Window[0] is still unloaded.
        QVERIFY(!Tavix->Window[0]->Loaded());  // the other viewer is untouched

        // Another activation reads nothing again (a second Read would append
        // the mails once more).
        Tavix->MdiArea->setActiveSubWindow(Tavix->Window[0]);
        Tavix->MdiArea->setActiveSubWindow(view);
        // The viewer is already loaded and shown, so this double-click must not read again: six
        // mails and six nodes prove that Read ran exactly once.
        DoubleClickLine(1);
        QCOMPARE(view->Log()->Mails.size(), std::size_t{6});
        QCOMPARE(view->Pane->Model->NodeCount(), 6);
    }

    void doubleClickWithoutSelectionDoesNothing()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(shaped_)));
        frmFile->CheckList->clearSelection();
        const QRect rect = frmFile->CheckList->visualItemRect(frmFile->CheckList->item(0));
        // Below the only line: nothing is selected by the click.
        DoubleClick(frmFile->CheckList->viewport(), rect.center() + QPoint(0, 3 * rect.height()));
        // With no current row the handler has nothing to open, so the viewer stays minimised and
        // unread.
        QCOMPARE(frmFile->CheckList->ItemIndex(), -1);
        QVERIFY(Tavix->Window[0]->isMinimized());
        QVERIFY(!Tavix->Window[0]->Loaded());
    }

    void activationWhileMinimisedDoesNotLoad()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(shaped_)));
        TfrmView* view = Tavix->Window[0];
        // Activation alone does not load: the viewer is still minimised.
        Tavix->MdiArea->setActiveSubWindow(view);
        QVERIFY(view->isMinimized());
        QVERIFY(!view->Loaded());
        view->showNormal();  // restored while active: now it counts
        QVERIFY(view->Loaded());
    }

    // Opening through the menu, with the dialog hook answering shaped_, reads the file at once, so
    // the tree is filled without a double-click.
    void treeShowsTheThreads()
    {
        MessageRecorder messages;
        OpenDialogAnswer answer(QStringList{shaped_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        TfrmView* view = Tavix->Window[0];
        // Each leading dot is one level of depth; the mail with an empty subject shows as
        // "non-title" and the leading blank of node 5 is not shown.
        QCOMPARE(TreeLines(view->TreeView), (QStringList{
                                                "会議の予定",
                                                ".Re: 会議の予定",
                                                "..Re: Re: 会議の予定",
                                                "...深さ3",
                                                "non-title",
                                                "空白で始まる",
                                            }));
        // A log that reads without trouble raises no box.
        QVERIFY(messages.texts.isEmpty());
        // Threads are shown expanded.
        const MailTreeModel* model = view->Pane->Model;
        // Nodes 0 to 2 are the ones with a child in the chain, so those three are checked for
        // being expanded.
        for (int i = 0; i < 3; ++i)
            QVERIFY(model->IsExpanded(i));
        // The title is the file name alone, not the whole path.
        QCOMPARE(view->windowTitle(), QStringLiteral("inbox.log"));
    }

    void clickingNodesShowsBodies()
    {
        OpenDialogAnswer answer(QStringList{shaped_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        TfrmView* view = Tavix->Window[0];
        DoubleClickLine(0);
        // The pane gets a real size so that FirstVisibleLine has visible lines to report.
        view->resize(500, 400);
        // Opening the viewer selects nothing, so no body is shown until a node is clicked.
        QVERIFY(view->RichEdit->Text().isEmpty());

        ClickNode(view->TreeView, 0);
        QCOMPARE(view->RichEdit->Text(), QStringLiteral("予定の本文\n二行目\n"));
        QCOMPARE(view->RichEdit->FirstVisibleLine(), 0);
        ClickNode(view->TreeView, 3);
        QCOMPARE(view->RichEdit->Text(), QStringLiteral("返事3\n"));
        ClickNode(view->TreeView, 4);
        QCOMPARE(view->RichEdit->Text(), QStringLiteral("件名なし\n"));

        // Moving the selection with the keyboard shows the mail too.
        QTest::keyClick(view->TreeView, Qt::Key_Down);
        // Down from node 4 lands on node 5, the last row.
        QCOMPARE(view->Pane->SelectedNode(), 5);
        QCOMPARE(view->RichEdit->Text(), QStringLiteral("表示ソフト\n"));
        QTest::keyClick(view->TreeView, Qt::Key_Home);
        QCOMPARE(view->Pane->SelectedNode(), 0);
        QCOMPARE(view->RichEdit->Text(), QStringLiteral("予定の本文\n二行目\n"));
        // Left from a reply goes to its parent; collapsing moves nothing.
        ClickNode(view->TreeView, 3);
        QTest::keyClick(view->TreeView, Qt::Key_Left);
        QCOMPARE(view->Pane->SelectedNode(), 2);
        QCOMPARE(view->RichEdit->Text(), QStringLiteral("返事2\n"));
        // Everything is selected first: if Left showed the text again, the selection would be
        // lost, so a selection that survives proves the pane was not refilled.
        view->RichEdit->SelectAll();
        // Node 2 is now selected and expanded, so this Left collapses it instead of moving up to
        // node 1.
        QTest::keyClick(view->TreeView, Qt::Key_Left);  // collapses node 2
        QVERIFY(!view->Pane->Model->IsExpanded(2));
        QCOMPARE(view->Pane->SelectedNode(), 2);
        QVERIFY(!view->RichEdit->SelectedText().isEmpty());  // the text was not shown again
    }

    // Row 0 is current but not selected when the first key arrives: Down moves on to row 1, Home
    // stays on row 0, End goes to node 5 (the last), and Space, Enter and Return act on the
    // current row 0.
    void firstKeyInAFreshViewerShowsTheRowItLandsOn_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("node");
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("Down") << int(Qt::Key_Down) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 0;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 5;
    }
    void firstKeyInAFreshViewerShowsTheRowItLandsOn()
    {
        // The viewer comes up with the focus in its tree: the first row is
        // current, nothing is selected and no mail is shown yet.
        QFETCH(int, key);
        QFETCH(int, node);
        OpenDialogAnswer answer(QStringList{shaped_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        TfrmView* view = Tavix->Window[0];
        DoubleClickLine(0);
        view->TreeView->setFocus(Qt::OtherFocusReason);
        // Before any key the tree's current index already maps to node 0, while SelectedNode gives
        // -1 because nothing is selected.
        QCOMPARE(view->Pane->Model->NodeIndex(view->TreeView->currentIndex()), 0);
        QCOMPARE(view->Pane->SelectedNode(), -1);
        QVERIFY(view->RichEdit->Text().isEmpty());

        QTest::keyClick(view->TreeView, Qt::Key(key));
        QCOMPARE(view->Pane->SelectedNode(), node);
        QCOMPARE(view->Pane->Model->NodeIndex(view->TreeView->currentIndex()), node);
        // The expected body is taken from ShapedMails at the same index, which holds because node
        // numbers follow file order.
        QCOMPARE(view->RichEdit->Text(), QString::fromStdString(ShapedMails()[std::size_t(node)].body));
    }

    void spaceAndEnterShowTheCurrentRowAgain()
    {
        // The selected row's text replaced (as a search's refill does):
        // Space and Enter on it show its mail again, the selection stays.
        OpenDialogAnswer answer(QStringList{shaped_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        TfrmView* view = Tavix->Window[0];
        DoubleClickLine(0);
        ClickNode(view->TreeView, 3);
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Enter, Qt::Key_Return}) {
            // ClearText empties the pane but keeps the selection, so each key must show node 3's
            // mail again on its own.
            view->Pane->ClearText();
            QTest::keyClick(view->TreeView, key);
            QCOMPARE(view->Pane->SelectedNode(), 3);
            QCOMPARE(view->RichEdit->Text(), QStringLiteral("返事3\n"));
        }
    }

    void longBodyShowsFromItsFirstLine()
    {
        std::vector<TestMail> mails = ChainThreads(2, 1);
        // The second mail gets 2000 more lines, so its text is far taller than the 400-pixel pane
        // and the scroll bar has a range.
        for (int i = 0; i < 2000; ++i)
            mails[1].body += "line " + std::to_string(i) + "\n";
        const QString path = WriteBeckyLog(dir_, "long.log", mails);
        OpenDialogAnswer answer(QStringList{path});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        TfrmView* view = Tavix->Window[0];
        DoubleClickLine(0);
        view->resize(500, 400);
        ClickNode(view->TreeView, 1);
        // The pane is scrolled to the end, then the test leaves the mail and comes back; showing
        // it again must start at the top.
        view->RichEdit->verticalScrollBar()->setValue(view->RichEdit->verticalScrollBar()->maximum());
        ClickNode(view->TreeView, 0);
        ClickNode(view->TreeView, 1);
        // A maximum above zero shows there was something to scroll, so the value 0 really means
        // the text was reset to its first line.
        QVERIFY(view->RichEdit->verticalScrollBar()->maximum() > 0);
        QCOMPARE(view->RichEdit->verticalScrollBar()->value(), 0);
        QCOMPARE(view->RichEdit->FirstVisibleLine(), 0);
    }

    void clickOnAnEmptyTreeChangesNothing()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(shaped_)));
        TfrmView* view = Tavix->Window[0];
        // Setting the state directly shows the window without activation, so nothing is loaded and
        // the tree has no rows.
        view->setWindowState(Qt::WindowNoState);  // not through activation
        view->RichEdit->SetBytes("unchanged");
        // The point (5, 5) in the empty tree hits no node, so the sentinel text must stay.
        QTest::mouseClick(view->TreeView->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(view->RichEdit->Text(), QStringLiteral("unchanged"));
    }

    void emptyLogTellsOnce()
    {
        MessageRecorder messages;
        OpenDialogAnswer answer(QStringList{empty_});
        // Opening via the menu reads the file at once, and the box is shown then.
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(messages.texts, QStringList{kNoData});
        TfrmView* view = Tavix->Window[0];
        QVERIFY(view->Loaded());
        DoubleClickLine(0);
        Tavix->MdiArea->setActiveSubWindow(nullptr);
        Tavix->MdiArea->setActiveSubWindow(view);
        // LoadLog returns true for a log already loaded, even an empty one, and neither it nor the
        // double-click and re-activation above show the box a second time.
        QVERIFY(view->LoadLog());
        QCOMPARE(messages.texts, QStringList{kNoData});
        QCOMPARE(view->Pane->Model->NodeCount(), 0);
    }

    // The second mail's id has "<" but no ">": the reader shows its message once and still keeps
    // both mails, giving two nodes.
    void modelMessageIsAMessageBox()
    {
        // An id with "<" but no ">": the reader says so and keeps the mail.
        const QString path = WriteFile(dir_, "broken.log",
                                       "From: a\nSubject: one\nDate: 01 Feb 2001 10:00:00 +0900\n"
                                       "Message-Id: <1@x>\n\nbody\n.\n"
                                       "From: b\nSubject: two\nDate: 02 Feb 2001 10:00:00 +0900\n"
                                       "Message-Id: <2@x\n\nbody\n.\n");
        MessageRecorder messages;
        OpenDialogAnswer answer(QStringList{path});
        // The box waits with the normal cursor, though the load goes on.
        QList<bool> waitCursorShown;
        // The hook runs when a box appears and records whether an override cursor is set at that
        // moment; false means the wait cursor is lifted while the box is up.
        messages.onShow = [&waitCursorShown](const QString&) {
            waitCursorShown.append(QApplication::overrideCursor() != nullptr);
        };
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("これはだめ")});
        QCOMPARE(waitCursorShown, QList<bool>{false});
        QCOMPARE(Tavix->Window[0]->Pane->Model->NodeCount(), 2);
    }

    // The close box only minimises the viewer: Window and the file list keep their entry, and a
    // double-click restores it with its six nodes.
    void closeBoxOnlyMinimises()
    {
        OpenDialogAnswer answer(QStringList{shaped_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        TfrmView* view = Tavix->Window[0];
        DoubleClickLine(0);
        QVERIFY(!view->isMinimized());
        view->close();
        QVERIFY(view->isMinimized());
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        QCOMPARE(frmFile->CheckList->count(), 1);
        DoubleClickLine(0);
        QVERIFY(!view->isMinimized());
        QCOMPARE(view->Pane->Model->NodeCount(), 6);
    }

    // The file list behaves in the same way: it is minimised and stays among the MDI sub-windows.
    void fileListCloseBoxOnlyMinimises()
    {
        frmFile->close();
        QVERIFY(frmFile->isMinimized());
        QVERIFY(Tavix->MdiArea->subWindowList().contains(frmFile));
    }

    void unreadableLogStaysUnloaded()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(shaped_)));
        TfrmView* view = Tavix->Window[0];
        // Renaming the file makes the stored path unreadable while the viewer keeps it.
        QVERIFY(QFile::rename(shaped_, shaped_ + ".gone"));
        MessageRecorder messages;
        // A failed read returns false, shows no box and leaves the viewer unloaded, so the next
        // LoadLog tries again.
        QVERIFY(!view->LoadLog());
        QVERIFY(!view->Loaded());
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(QFile::rename(shaped_ + ".gone", shaped_));
        QVERIFY(view->LoadLog());  // tried again
        QCOMPARE(view->Log()->Mails.size(), std::size_t{6});
    }

    void failedLoadLeavesTheLogEmptyAndTheNextTryStartsClean()
    {
        // Reads the whole file, then runs out of memory, the first time only.
        struct FailsOnce : becky {
            // The base Read runs to the end first, so on the failing call the log already holds
            // the appended mails; the test checks that the viewer discards them.
            bool Read(std::string fileName) override
            {
                becky::Read(fileName);
                if (!failed) {
                    failed = true;
                    throw std::bad_alloc();
                }
                return true;
            }
            bool failed = false;
        };
        QVERIFY(Tavix->AddFileName(PathBytes(shaped_)));
        TfrmView* view = Tavix->Window[0];
        // Checking the file's line includes this log in the search run by the tool button.
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        // The entry's log object is replaced before any read, so the first load goes through
        // FailsOnce.
        view->Entry().Log = std::make_unique<FailsOnce>();

        // The search loads it: the error reaches the application's display.
        MessageRecorder messages;
        Tavix->SerchEdit->setText(QStringLiteral("RE:"));
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("メモリが足りません")});
        QVERIFY(!view->Loaded());
        // After the failure, Mails and Hits are empty and the tree has no nodes, so nothing from
        // the partial read is kept.
        QVERIFY(view->Log()->Mails.empty());
        QVERIFY(view->Log()->Hits.empty());
        QCOMPARE(view->Pane->Model->NodeCount(), 0);

        // The next search reads the file once more, from an empty log.
        Tavix->SerchEdit->setText(QStringLiteral("RE:"));
        // On the second search, Read no longer throws: the file is read into the emptied log,
        // giving six mails, not twelve.
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        QVERIFY(view->Loaded());
        QCOMPARE(view->Log()->Mails.size(), std::size_t{6});
        QCOMPARE(view->Pane->Model->NodeCount(), 6);
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("1 Group HIT"));
    }

    // Serch on a viewer that was never loaded reads the log first, marks the hits and leaves the
    // window minimised.
    void serchLoadsFirst()
    {
        QVERIFY(Tavix->AddFileName(PathBytes(shaped_)));
        TfrmView* view = Tavix->Window[0];
        char word[] = "RE:";
        QVERIFY(view->Serch(word, SerchNew));
        QVERIFY(view->Loaded());
        QCOMPARE(view->Pane->Model->NodeCount(), 6);
        QCOMPARE(view->Log()->Hits, (std::set<int>{1}));
        QVERIFY(view->isMinimized());  // searching does not show it
    }

    // AddFileName refuses a path it cannot read, and no viewer or log entry is added.
    void noViewerWithoutLog()
    {
        // A path that is no readable log gets no viewer: every viewer shows
        // a log object.
        QVERIFY(!Tavix->AddFileName(PathBytes(dir_.filePath("missing.log"))));
        QVERIFY(Tavix->Window.empty());
        QCOMPARE(Tavix->Logs.Count(), std::size_t{0});
    }

private:
    QTemporaryDir dir_;
    QString shaped_, other_, empty_;
};

TAVIX_GUI_TEST_MAIN(ViewerTest)
#include "viewer_test.moc"
