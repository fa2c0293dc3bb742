// The window menu: its commands and the list of open windows that brings
// one of them up.
#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include "app/fmain.h"
#include "forms/WindowMenu.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// Opens the menu as a click on the menu bar would (so its list is made
// afresh) and closes it again.
void OpenAndClose(QMenu* menu)
{
    menu->popup(Tavix->mapToGlobal(QPoint(0, 0)));
    QTest::qWait(10);
    menu->hide();
}

QStringList Titles(const QList<QAction*>& items)
{
    QStringList titles;
    for (const QAction* item : items)
        titles << item->text();
    return titles;
}

}  // namespace

class WindowMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        CreateMainWindow();
        Tavix->resize(760, 560);
        OpenDialogAnswer answer(QStringList{WriteBeckyLog(dir_, "a&b.log", ChainThreads(4, 2)),
                                            WriteBeckyLog(dir_, "c.log", ChainThreads(3, 1))});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(Tavix->Window.size(), std::size_t{2});
    }
    void cleanup() { DestroyMainWindow(); }

    void entriesBeforeHelp()
    {
        const QList<QAction*> top = Tavix->menuBar()->actions();
        QCOMPARE(top.size(), 7);
        QCOMPARE(top[5], Tavix->menuWindow->menuAction());
        QCOMPARE(top[5]->text(), QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"));
        QCOMPARE(top[6]->text(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));
        WindowMenu* menu = Tavix->menuWindow;
        QCOMPARE(menu->Cascade->text(), QStringLiteral("重ねて表示"));
        QCOMPARE(menu->Tile->text(), QStringLiteral("並べて表示"));
        QCOMPARE(menu->ArrangeIcons->text(), QStringLiteral("アイコンの整列"));

        OpenAndClose(menu);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 4 + 3);
        QCOMPARE(actions.mid(0, 3), (QList<QAction*>{menu->Cascade, menu->Tile, menu->ArrangeIcons}));
        QVERIFY(actions[3]->isSeparator());
        QCOMPARE(actions.mid(4), menu->WindowItems());
        // The titles in creation order; an ampersand of a title is shown, not a mnemonic.
        QCOMPARE(Titles(menu->WindowItems()),
                 (QStringList{QStringLiteral("ﾌｧｲﾙ"), QStringLiteral("a&&b.log"), QStringLiteral("c.log")}));
        // The active window is ticked, and only it.
        QCOMPARE(Tavix->MdiArea->activeSubWindow(), Tavix->Window[1]);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(menu->WindowItems()[i]->isChecked(), i == 2);

        // The list follows the windows.
        Tavix->CloseFile(1);
        OpenAndClose(menu);
        QCOMPARE(Titles(menu->WindowItems()), (QStringList{QStringLiteral("ﾌｧｲﾙ"), QStringLiteral("a&&b.log")}));
    }

    void choosingAWindowBringsItUp()
    {
        TfrmView* first = Tavix->Window[0];
        first->showMinimized();
        QVERIFY(first->isMinimized());
        OpenAndClose(Tavix->menuWindow);
        Tavix->menuWindow->WindowItems()[1]->trigger();
        QVERIFY(!first->isMinimized());
        QCOMPARE(Tavix->MdiArea->activeSubWindow(), first);
        OpenAndClose(Tavix->menuWindow);
        QVERIFY(Tavix->menuWindow->WindowItems()[1]->isChecked());
        QVERIFY(!Tavix->menuWindow->WindowItems()[2]->isChecked());

        // The file list, closed to an icon, comes back the same way.
        frmFile->close();
        QVERIFY(frmFile->isMinimized());
        Tavix->menuWindow->WindowItems()[0]->trigger();
        QVERIFY(!frmFile->isMinimized());
        QCOMPARE(Tavix->MdiArea->activeSubWindow(), frmFile);
    }

    void cascadeAndTile()
    {
        QList<QMdiSubWindow*> windows = Tavix->MdiArea->subWindowList();
        for (QMdiSubWindow* w : windows) {
            w->showNormal();  // viewers open as icons
            w->setGeometry(5, 5, 200, 100);
        }
        Tavix->menuWindow->Cascade->trigger();
        // Cascaded: from the top-left corner, each one further down and to the right.
        QList<QPoint> corners;
        for (QMdiSubWindow* w : windows)
            corners << w->pos();
        std::sort(corners.begin(), corners.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
        QCOMPARE(corners[0], QPoint(0, 0));
        for (int i = 1; i < corners.size(); ++i)
            QVERIFY2(corners[i].x() > corners[i - 1].x() && corners[i].y() > corners[i - 1].y(),
                     qPrintable(QStringLiteral("%1,%2 then %3,%4")
                                        .arg(corners[i - 1].x())
                                        .arg(corners[i - 1].y())
                                        .arg(corners[i].x())
                                        .arg(corners[i].y())));

        Tavix->menuWindow->Tile->trigger();
        // Tiled: no two overlap and together they fill the area.
        int area = 0;
        for (int i = 0; i < windows.size(); ++i) {
            area += windows[i]->width() * windows[i]->height();
            for (int j = i + 1; j < windows.size(); ++j)
                QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
        }
        const QSize viewport = Tavix->MdiArea->viewport()->size();
        QCOMPARE(area, viewport.width() * viewport.height());
    }

    void arrangeIconsLinesThemUpAtTheBottom()
    {
        QList<QMdiSubWindow*> windows = Tavix->MdiArea->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow* w : windows)
            w->showMinimized();
        // Icons dragged about.
        windows[0]->move(300, 40);
        windows[2]->move(10, 10);
        Tavix->menuWindow->ArrangeIcons->trigger();
        const int bottom = Tavix->MdiArea->viewport()->height();
        int x = 0;
        for (QMdiSubWindow* w : windows) {
            QVERIFY(w->isMinimized());
            QCOMPARE(w->pos(), QPoint(x, bottom - w->height()));
            x += w->width();
        }
    }

private:
    QTemporaryDir dir_;
};

TAVIX_GUI_TEST_MAIN(WindowMenuTest)
#include "window_menu_test.moc"
