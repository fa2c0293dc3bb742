// Windows that cannot be lost: the rules that keep a rect within reach, a
// file list beyond the edges of the shrunken main window, and a stored
// main-window placement on a screen that is gone.
#include <fstream>

#include <QMdiArea>
#include <QScreen>
#include <QTest>

#include "app/fmain.h"
#include "forms/ffile.h"
#include "platform/core/IniFile.h"
#include "settings/ReachableBounds.h"
#include "tests/Utils/TempFolder.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// The file list's title bar can be grabbed: a strip of its top, the grip
// wide and high, lies inside the MDI area.
bool TitleReachable(const QMdiSubWindow* sub)
{
    // The parent's rect and the sub-window's geometry are both in the parent's coordinates, so
    // they can be intersected directly.
    const QRect area = sub->parentWidget()->rect();
    const QRect r = sub->geometry();
    const QSize grip = settings::kReachableGrip;
    // Only the top rows count, as high as the grip: a window whose lower part is inside but whose
    // title is not still fails.
    const QRect title(r.left(), r.top(), r.width(), grip.height());
    const QRect seen = title.intersected(area);
    // The top test rejects a title above the area even if enough of the strip would still
    // intersect; the size test needs a full grip's width and height inside.
    return r.top() >= area.top() && seen.width() >= grip.width() && seen.height() >= grip.height();
}

}  // namespace

// Checks the three rect rules as pure functions over table rows, then through a live main window
// and its settings file.
class WindowReachTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Only the last two tests create a main window; the table-driven ones leave it null.
        if (Tavix)
            DestroyMainWindow();
    }

    // ClampInto moves the rect inside the area and shrinks a side only when it is larger than the
    // area: 700x500 at 3000,2000 in 1280x1024 ends at 1280-700, 1024-500 = 580,524, and 1500 wide
    // at -10,2000 becomes 1280 wide at 0, 1024-300 = 724.
    void clampInto_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("inside stays") << QRect(60, 50, 700, 500) << screen << QRect(60, 50, 700, 500);
        QTest::newRow("unplugged monitor, lower right")
                << QRect(3000, 2000, 700, 500) << screen << QRect(580, 524, 700, 500);
        QTest::newRow("above and left") << QRect(-900, -300, 400, 200) << screen << QRect(0, 0, 400, 200);
        QTest::newRow("half out on the right") << QRect(1000, 100, 400, 200) << screen << QRect(880, 100, 400, 200);
        QTest::newRow("larger than the area") << QRect(3000, -50, 2000, 1500) << screen << QRect(0, 0, 1280, 1024);
        QTest::newRow("wider only") << QRect(-10, 2000, 1500, 300) << screen << QRect(0, 724, 1280, 300);
        QTest::newRow("area off the origin")
                << QRect(0, 0, 100, 100) << QRect(1280, 24, 1024, 744) << QRect(1280, 24, 100, 100);
        // An empty area gives no place to move to, so the rect comes back unchanged.
        QTest::newRow("empty area leaves it") << QRect(3000, 2000, 10, 10) << QRect() << QRect(3000, 2000, 10, 10);
    }
    void clampInto()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        QCOMPARE(settings::ClampInto(rect, area), expected);
    }

    // OntoScreens leaves a rect that touches any listed screen, even by one pixel, and otherwise
    // clamps it into the first screen: 3000,2000 on a 1280x1000 primary goes to 580,500, and
    // -3000,5000 to 0,500.
    void ontoScreens_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect primary(0, 0, 1280, 1000);  // a panel below
        const QRect second(1280, 0, 1920, 1080);
        QTest::newRow("on the primary") << QRect(60, 50, 700, 500) << QList<QRect>{primary} << QRect(60, 50, 700, 500);
        QTest::newRow("one pixel on it stays")
                << QRect(1279, 999, 700, 500) << QList<QRect>{primary} << QRect(1279, 999, 700, 500);
        QTest::newRow("on the second monitor")
                << QRect(2000, 300, 700, 500) << QList<QRect>{primary, second} << QRect(2000, 300, 700, 500);
        QTest::newRow("second monitor gone")
                << QRect(3000, 2000, 700, 500) << QList<QRect>{primary} << QRect(580, 500, 700, 500);
        QTest::newRow("beyond both goes to the primary")
                << QRect(-3000, 5000, 700, 500) << QList<QRect>{primary, second} << QRect(0, 500, 700, 500);
        // With no screens the rect is left as it is.
        QTest::newRow("no screens known") << QRect(3000, 2000, 700, 500) << QList<QRect>{} << QRect(3000, 2000, 700, 500);
    }
    void ontoScreens()
    {
        QFETCH(QRect, rect);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(settings::OntoScreens(rect, screens), expected);
    }

    // KeepTitleReachable moves without resizing and only as far as needed: 300x150 at 700,600 in a
    // 500x300 area ends at 400,270, leaving 100 across and 30 down inside, and -900 on the left
    // ends at -200, so its right end stands 100 inside.
    void keepTitleReachable_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        const QRect area(0, 0, 500, 300);
        QTest::newRow("inside stays") << QRect(10, 10, 300, 150) << area << QRect(10, 10, 300, 150);
        QTest::newRow("hanging out right and below stays")
                << QRect(400, 200, 300, 150) << area << QRect(400, 200, 300, 150);
        QTest::newRow("lower right beyond the edges")
                << QRect(700, 600, 300, 150) << area << QRect(400, 270, 300, 150);
        QTest::newRow("far left keeps its right end")
                << QRect(-900, 100, 300, 150) << area << QRect(-200, 100, 300, 150);
        QTest::newRow("title bar above the area") << QRect(50, -80, 300, 150) << area << QRect(50, 0, 300, 150);
        QTest::newRow("larger than the area keeps its size")
                << QRect(600, 400, 900, 700) << area << QRect(400, 270, 900, 700);
        // A window narrower than the grip is brought in whole: 500-20 = 480.
        QTest::newRow("narrower than the grip") << QRect(800, 10, 20, 15) << area << QRect(480, 10, 20, 15);
        // When the area is lower than the grip, the title is put at the area's top.
        QTest::newRow("area lower than the grip")
                << QRect(100, 100, 300, 150) << QRect(0, 0, 500, 20) << QRect(100, 0, 300, 150);
        QTest::newRow("empty area leaves it") << QRect(700, 600, 300, 150) << QRect() << QRect(700, 600, 300, 150);
    }
    void keepTitleReachable()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        QCOMPARE(settings::KeepTitleReachable(rect, area), expected);
    }

    // The file list dragged to the lower right stays reachable as the main
    // window shrinks, when it comes back from an icon, and at the next start
    // with a stored placement beyond the edges of the area.
    void fileListStaysReachable()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        // The main window is given this folder, where the test later writes Tavix.ini for the next
        // start.
        CreateMainWindow(folder);
        Tavix->resize(780, 560);
        QTest::qWait(20);
        const QRect area = Tavix->MdiArea->viewport()->rect();
        // Only 120 by 60 of the list lie inside at first, at the lower right, so a later shrink
        // pushes it beyond the edges unless it is moved.
        frmFile->setGeometry(area.width() - 120, area.height() - 60, 300, 150);
        QVERIFY(TitleReachable(frmFile));
        Tavix->resize(420, 300);
        QTest::qWait(20);
        // The shrink takes more than 150 pixels off the width, more than the 120 that were inside,
        // so the list is reachable only if it was moved.
        QVERIFY(Tavix->MdiArea->viewport()->width() < area.width() - 150);
        QVERIFY2(TitleReachable(frmFile), qPrintable(QStringLiteral("%1,%2").arg(frmFile->x()).arg(frmFile->y())));
        // It was moved, not resized.
        QCOMPARE(frmFile->size(), QSize(300, 150));

        // Minimised, then the window shrinks further: restored, it comes back
        // within reach.
        frmFile->showMinimized();
        // The shrink happens while it is an icon, so the check falls on the restore.
        Tavix->resize(330, 220);
        QTest::qWait(20);
        frmFile->showNormal();
        QTest::qWait(20);
        QVERIFY(!frmFile->isMinimized());
        QVERIFY(TitleReachable(frmFile));
        Tavix->close();
        DestroyMainWindow();

        // A placement stored beyond the edges (by an older version) comes back reachable.
        std::ofstream(PathBytes(dir.filePath(QStringLiteral("Tavix.ini"))), std::ios::binary)
                << "[WindowSate]\nTavixTop=20\nTavixLeft=20\nTavixHeight=400\nTavixWidth=500\n"
                   "frmFileTop=900\nfrmFileLeft=1200\nfrmFileHeight=150\nfrmFileWidth=300\n";
        // The list stored at 1200,900 lies far outside a 500x400 main window; it must come up
        // moved, at its stored size.
        CreateMainWindow(folder);
        QTest::qWait(20);
        QCOMPARE(frmFile->size(), QSize(300, 150));
        QVERIFY2(TitleReachable(frmFile), qPrintable(QStringLiteral("%1,%2").arg(frmFile->x()).arg(frmFile->y())));
    }

    // A main window stored on a monitor that is gone comes up on the screen;
    // the file is not touched at the start, and the close stores where the
    // window is now.
    void mainWindowOnAScreenThatIsGone()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        const std::string ini = PathBytes(dir.filePath(QStringLiteral("Tavix.ini")));
        const std::string stored = "[WindowSate]\nTavixTop=2000\nTavixLeft=3000\nTavixHeight=300\nTavixWidth=400\n";
        std::ofstream(ini, std::ios::binary) << stored;
        // The stored 400x300 at 3000,2000 must come up inside the screen's available rect at its
        // stored size.
        CreateMainWindow(folder);
        QTest::qWait(20);
        const QRect screen = Tavix->screen()->availableGeometry();
        const QRect frame = Tavix->frameGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                            .arg(frame.x())
                                                            .arg(frame.y())
                                                            .arg(frame.width())
                                                            .arg(frame.height())));
        QCOMPARE(frame.size(), QSize(400, 300));
        // Starting does not write the settings file: its bytes are still those written above.
        QCOMPARE(testutils::FileBytes(ini), stored);
        Tavix->close();
        DestroyMainWindow();
        // The -1 defaults make a key that was not written fail the comparison, since no frame has
        // a -1 width.
        platform::IniFile file(ini);
        const QRect written(file.ReadInteger("WindowSate", "TavixLeft", -1),
                            file.ReadInteger("WindowSate", "TavixTop", -1),
                            file.ReadInteger("WindowSate", "TavixWidth", -1),
                            file.ReadInteger("WindowSate", "TavixHeight", -1));
        // The close stores the frame rect where the window came up, not the place that was stored
        // before.
        QCOMPARE(written, frame);
    }
};

TAVIX_GUI_TEST_MAIN(WindowReachTest)
#include "window_reach_test.moc"
