// Run by tools/wm_test.sh under Xvfb with a real window manager (openbox),
// after the placement check: windows that must stay within reach.
//  1. A main window stored on a monitor that is gone (left 3000, top 2000 on
//     a 1280x1024 screen) comes up wholly on the screen; the settings file
//     is not touched at the start.
//  2. The file list moved to the lower right of the MDI area keeps its title
//     bar inside the area when the main window shrinks, and again at the
//     next start with what was stored.
//  3. A file list stored beyond the edges of the area comes back reachable.
// With TAVIX_WM_SHOTS set to a folder, pictures of the screen are saved
// there (the clamped windows and the window menu open). Exit 0 when all hold.
#include <cstdio>
#include <fstream>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "app/Forms.h"
#include "app/TavixApplication.h"
#include "app/fmain.h"
#include "forms/WindowMenu.h"
#include "forms/ffile.h"
#include "platform/widgets/MessageBox.h"
#include "settings/ReachableBounds.h"
#include "settings/SettingsFiles.h"

namespace {

bool ok = true;

void Check(bool cond, const char* what)
{
    std::printf("%s: %s\n", cond ? "ok" : "FAILED", what);
    if (!cond)
        ok = false;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits until the frame of the main window and the file list have not
// changed for quietMs.
void WaitUntilSettled(int quietMs, int timeoutMs)
{
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    auto state = [] { return std::make_pair(Tavix->frameGeometry(), frmFile->geometry()); };
    auto last = state();
    while (quiet.elapsed() < quietMs && total.elapsed() < timeoutMs) {
        QTest::qWait(20);
        if (state() != last) {
            last = state();
            quiet.restart();
        }
    }
}

bool Start()
{
    CreateForms();
    Tavix->show();
    if (!QTest::qWaitForWindowExposed(Tavix, 10000)) {
        std::fprintf(stderr, "the main window was never shown\n");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (Tavix->frameGeometry() == Tavix->geometry()) {
        if (timer.elapsed() > 10000) {
            std::fprintf(stderr, "no window manager frame; is a window manager running?\n");
            return false;
        }
        QTest::qWait(20);
    }
    WaitUntilSettled(500, 5000);
    return true;
}

void Stop()
{
    Tavix->close();
    DestroyForms();
}

QString Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool FileListReachable(const char* when)
{
    const QRect area = frmFile->parentWidget()->rect();
    const QRect r = frmFile->geometry();
    const QSize grip = settings::kReachableGrip;
    const QRect seen = QRect(r.left(), r.top(), r.width(), grip.height()).intersected(area);
    const bool reachable =
            r.top() >= area.top() && seen.width() >= grip.width() && seen.height() >= grip.height();
    std::printf("%s: file list at %s in an area of %dx%d\n", when, qPrintable(Text(r)), area.width(),
                area.height());
    return reachable;
}

void Shot(const char* name)
{
    const QString folder = qEnvironmentVariable("TAVIX_WM_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(200);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(QLatin1String(name)));
}

}  // namespace

int main(int argc, char** argv)
{
    TavixApplication app(argc, argv);
    bool messageShown = false;
    platform::SetMessageBoxHook([&messageShown](const QString& text) {
        std::fprintf(stderr, "message box: %s\n", text.toLocal8Bit().constData());
        messageShown = true;
    });
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const std::string program = QFile::encodeName(dir.filePath(QStringLiteral("Tavix"))).toStdString();
    const std::string ini = program + ".ini";
    settings::SetExecutablePath(program);

    // 1. A monitor that is gone.
    const std::string gone = "[WindowSate]\nTavixTop=2000\nTavixLeft=3000\nTavixHeight=500\nTavixWidth=700\n";
    std::ofstream(ini, std::ios::binary) << gone;
    if (!Start())
        return 2;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = Tavix->frameGeometry();
    std::printf("stored at 3000,2000 700x500: shown at frame %s on a screen of %s\n", qPrintable(Text(frame)),
                qPrintable(Text(screen)));
    Check(screen.contains(frame), "a main window stored off every screen comes up wholly on the screen");
    Check(frame.size() == QSize(700, 500), "it keeps its size");
    Check(FileBytes(ini) == gone, "the settings file is not touched at the start");
    Shot("main-window-back-on-screen.png");
    Stop();

    // 2. The file list at the lower right; the main window shrinks.
    std::ofstream(ini, std::ios::binary) << "[WindowSate]\nTavixTop=50\nTavixLeft=60\nTavixHeight=600\nTavixWidth=800\n";
    if (!Start())
        return 2;
    const QRect area = Tavix->MdiArea->viewport()->rect();
    frmFile->setGeometry(area.width() - 150, area.height() - 70, 300, 150);
    WaitUntilSettled(300, 3000);
    Check(FileListReachable("moved to the lower right"), "the moved file list is reachable");
    Tavix->resize(420, 300);
    WaitUntilSettled(500, 5000);
    std::printf("main window shrunk to frame %s\n", qPrintable(Text(Tavix->frameGeometry())));
    Check(Tavix->MdiArea->viewport()->width() < area.width() - 150, "the main window did shrink");
    Check(FileListReachable("after the shrink"), "the file list stays reachable when the main window shrinks");
    Shot("file-list-after-shrink.png");
    Stop();
    if (!Start())
        return 2;
    Check(FileListReachable("next start"), "the file list is reachable at the next start");
    // The window menu open over the windows.
    Tavix->menuBar()->setActiveAction(Tavix->menuWindow->menuAction());
    QTest::qWait(100);
    Check(Tavix->menuWindow->isVisible(), "the window menu opens");
    Check(Tavix->menuWindow->WindowItems().size() == 1, "it lists the one open window");
    Shot("window-menu.png");
    Tavix->menuWindow->hide();
    Stop();

    // 3. A file list stored beyond the edges of the area.
    std::ofstream(ini, std::ios::binary)
            << "[WindowSate]\nTavixTop=50\nTavixLeft=60\nTavixHeight=300\nTavixWidth=420\n"
               "frmFileTop=900\nfrmFileLeft=1100\nfrmFileHeight=150\nfrmFileWidth=300\n";
    if (!Start())
        return 2;
    Check(FileListReachable("stored beyond the edges"), "a file list stored beyond the edges comes back reachable");
    Shot("file-list-stored-beyond.png");
    Stop();

    if (messageShown)
        ok = false;
    std::printf("%s\n", ok ? "windows within reach" : "a window out of reach");
    return ok ? 0 : 1;
}
