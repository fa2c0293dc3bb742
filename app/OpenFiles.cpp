// Opening files chosen in the open dialog, dropped on the window or named
// at start.
#include "app/fmain.h"
#include "forms/BringUp.h"
#include "forms/fViewer.h"
#include "platform/qt/PathText.h"
#include "platform/widgets/MessageBox.h"

void TTavix::OpenFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (AddFileName(platform::CorePath(path))) {
            Window.back()->LoadLog();
        } else {
            Infomation->setText(QStringLiteral("Message 0"));
            platform::ShowMessageBox(QStringLiteral("知らないファイル形式か, 既に読み込んでいるファイルです"));
        }
    }
}

void TTavix::OpenNamedFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        const long open = Logs.IndexOf(platform::CorePath(path));
        if (open >= 0)
            BringUp(Window[static_cast<std::size_t>(open)]);
        else
            OpenFiles({path});
    }
}
