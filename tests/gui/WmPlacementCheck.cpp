// Run by tools/wm_test.sh under Xvfb with a real window manager (openbox):
// starts the program's windows three times on one settings folder, each
// time waiting until the window manager has framed and placed the main
// window, then closes it. The stored outer bounds of the main window must
// come back unchanged at every start (a frame applied to them once per
// start makes the window drift and grow). Exit 0 when they do.
#include <cstdio>
#include <fstream>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "app/Forms.h"
#include "app/TavixApplication.h"
#include "app/fmain.h"
#include "platform/core/IniFile.h"
#include "platform/widgets/MessageBox.h"
#include "settings/SettingsFiles.h"

namespace {

struct Bounds {
    int top, left, height, width;
    bool operator==(const Bounds& o) const
    {
        return top == o.top && left == o.left && height == o.height && width == o.width;
    }
};

Bounds Stored(const std::string& ini)
{
    const platform::IniFile file(ini);
    return {file.ReadInteger("WindowSate", "TavixTop", -1), file.ReadInteger("WindowSate", "TavixLeft", -1),
            file.ReadInteger("WindowSate", "TavixHeight", -1), file.ReadInteger("WindowSate", "TavixWidth", -1)};
}

// Waits (at most timeoutMs) until cond holds.
template <class Cond>
bool WaitFor(Cond cond, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Waits until the frame of the main window has not changed for quietMs.
void WaitUntilSettled(int quietMs, int timeoutMs)
{
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    QRect last = Tavix->frameGeometry();
    while (quiet.elapsed() < quietMs && total.elapsed() < timeoutMs) {
        QTest::qWait(20);
        if (Tavix->frameGeometry() != last) {
            last = Tavix->frameGeometry();
            quiet.restart();
        }
    }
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
    std::ofstream(ini, std::ios::binary) << "[WindowSate]\nTavixTop=50\nTavixLeft=60\nTavixHeight=500\nTavixWidth=700\n";
    settings::SetExecutablePath(program);

    const Bounds expected{50, 60, 500, 700};
    bool ok = true;
    for (int run = 1; run <= 3; ++run) {
        CreateForms();
        Tavix->show();
        if (!QTest::qWaitForWindowExposed(Tavix, 10000)) {
            std::fprintf(stderr, "run %d: the main window was never shown\n", run);
            return 2;
        }
        // Under a window manager the window gets a frame around it.
        if (!WaitFor([] { return Tavix->frameGeometry() != Tavix->geometry(); }, 10000)) {
            std::fprintf(stderr, "run %d: no window manager frame; is a window manager running?\n", run);
            return 2;
        }
        WaitUntilSettled(500, 5000);
        const QRect frame = Tavix->frameGeometry();
        Tavix->close();
        DestroyForms();
        const Bounds got = Stored(ini);
        std::printf("run %d: shown at frame %d,%d %dx%d; stored top %d left %d height %d width %d\n", run,
                    frame.left(), frame.top(), frame.width(), frame.height(), got.top, got.left, got.height,
                    got.width);
        if (!(got == expected)) {
            std::printf("run %d: expected top 50 left 60 height 500 width 700\n", run);
            ok = false;
        }
    }
    if (messageShown)
        ok = false;
    std::printf("%s\n", ok ? "placement kept" : "placement drifted");
    return ok ? 0 : 1;
}
