// Drives Tavix under a real X server for tools/screenshot.sh: opens the log
// given as the first argument through the open command, brings its viewer
// up, clicks a mail in its tree and saves a picture of the screen to the
// second argument. With a word as the fourth argument, a new search for it
// runs over the log first, so the viewer marks it in the text.
#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QScreen>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "app/Forms.h"
#include "app/TavixApplication.h"
#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailPane.h"
#include "forms/MailTreeModel.h"
#include "forms/fSerch.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenDialog.h"

int main(int argc, char** argv)
{
    TavixApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LOG PNG [NODE [WORD]]\n", argv[0]);
        return 2;
    }
    const QString log = QFile::decodeName(argv[1]);
    const QString png = QFile::decodeName(argv[2]);
    const int node = argc > 3 ? QByteArray(argv[3]).toInt() : 1;
    const QString word = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    platform::SetMessageBoxHook([](const QString& text) {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
    });

    CreateForms();
    Tavix->setGeometry(0, 0, 1000, 700);
    Tavix->show();
    Tavix->activateWindow();
    if (!QTest::qWaitForWindowExposed(Tavix))
        std::fprintf(stderr, "the main window was not exposed\n");
    Tavix->setGeometry(0, 0, 1000, 700);  // over the placement the first show applied
    QTest::qWait(100);

    platform::SetOpenDialogHook([log]() -> std::optional<QStringList> { return QStringList{log}; });
    Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
    if (Tavix->Window.empty()) {
        std::fprintf(stderr, "the log was refused\n");
        return 1;
    }
    frmFile->setGeometry(10, 10, 220, 150);
    frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
    if (!word.isEmpty()) {
        Tavix->SerchEdit->setText(word);
        Tavix->ToolButtonSerchClick(Tavix->ToolButtonNew);
        std::fprintf(stderr, "searched %s: %s\n", word.toUtf8().constData(),
                     Tavix->Infomation->text().toUtf8().constData());
        Tavix->SerchWindow->setGeometry(250, 330, 720, 300);
    }
    frmFile->CheckList->setCurrentRow(0);
    frmFile->CheckListDblClick();

    TfrmView* view = Tavix->Window.front();
    view->setGeometry(240, 10, 740, 600);
    QTest::qWait(200);
    const QModelIndex index = view->Pane->Model->IndexOfNode(node);
    view->TreeView->scrollTo(index);
    const QRect rect = view->TreeView->visualRect(index);
    QTest::mouseClick(view->TreeView->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::qWait(300);

    const QPixmap shot = Tavix->screen()->grabWindow(0, 0, 0, 1000, 700);
    const bool saved = shot.save(png);
    std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", argv[2]);
    DestroyForms();
    return saved ? 0 : 1;
}
