// A log whose replies form one chain 50,000 deep opens, shows every mail as
// its own node in order, and lets any node be clicked, in the viewer and in
// the search result window (a tree view that lays out one level per stack
// frame overflows the stack long before that depth).
#include <QListWidget>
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
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

constexpr int kDepth = 50000;

void CheckChain(QTreeView* tree, const MailTreeModel* model)
{
    QCOMPARE(model->NodeCount(), kDepth);
    QCOMPARE(model->rowCount(), kDepth);
    bool chain = true;
    for (int row = 0; row < kDepth; ++row) {
        const int node = model->NodeIndex(model->index(row, 0));
        chain = chain && node == row && model->NodeLevel(node) == row;
    }
    QVERIFY(chain);
    QCOMPARE(model->NodeText(kDepth - 1), QStringLiteral("Mail %1").arg(kDepth - 1));
    tree->scrollToBottom();
    tree->viewport()->repaint();
}

}  // namespace

class DeepChainTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        chain_ = WriteBeckyLog(dir_, "chain.log", ChainThreads(kDepth, kDepth));
    }
    void init() { CreateMainWindow(); }
    void cleanup() { DestroyMainWindow(); }

    void chainShowsInTheViewerAndTheResultWindow()
    {
        OpenDialogAnswer answer(QStringList{chain_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        TfrmView* view = Tavix->Window[0];
        frmFile->CheckList->setCurrentRow(0);
        frmFile->CheckListDblClick();
        view->resize(700, 500);
        QVERIFY(view->Loaded());
        CheckChain(view->TreeView, view->Pane->Model);

        ClickNode(view->TreeView, kDepth - 1);
        QCOMPARE(view->RichEdit->Text(), QStringLiteral("body %1\n").arg(kDepth - 1));
        ClickNode(view->TreeView, 12345);
        QCOMPARE(view->RichEdit->Text(), QStringLiteral("body 12345\n"));

        // The whole chain is one thread: a hit lists all of it.
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        Tavix->SerchEdit->setText(QStringLiteral("body 40000"));
        Tavix->ToolButtonSerchClick(Tavix->ToolButtonNew);
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("1 Group HIT"));
        TfrmSerch* result = Tavix->SerchWindow;
        result->resize(700, 500);
        CheckChain(result->TreeView, result->Pane->Model);
        ClickNode(result->TreeView, kDepth - 2);
        QCOMPARE(result->RichEdit->Text(), QStringLiteral("body %1\n").arg(kDepth - 2));
    }

private:
    QTemporaryDir dir_;
    QString chain_;
};

TAVIX_GUI_TEST_MAIN(DeepChainTest)
#include "deep_chain_test.moc"
