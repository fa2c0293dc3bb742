// Opening files chosen in the open dialog, dropped on the window or named
// at start.
#include <QDir>

#include "app/fmain.h"
#include "forms/BringUp.h"
#include "forms/fViewer.h"
#include "platform/qt/PathText.h"
#include "platform/widgets/MessageBox.h"

namespace {

// Why the list refused a file, as the user reads it.
QString RefusalReason(session::OpenResult result, const std::string& error)
{
    // AlreadyOpen and UnknownFormat get their own text. CannotRead falls through to the system's
    // error text, as do Opened and Cancelled, which OpenInto never passes here.
    switch (result) {
    case session::OpenResult::AlreadyOpen:
        return QStringLiteral("既に読み込んでいるファイルです");
    case session::OpenResult::UnknownFormat:
        return QStringLiteral("知らないファイル形式です");
    case session::OpenResult::CannotRead:
    case session::OpenResult::Opened:
    case session::OpenResult::Cancelled:
        break;
    }
    // The system's text comes in the system's encoding, as its paths do.
    return QStringLiteral("読み込めません (") + platform::PathText(error) + QLatin1Char(')');
}

}  // namespace

// Each path opens on its own, and each refusal shows its own message box at once, with one text
// for every cause. OpenDroppedFiles and OpenNamedFiles instead gather refusals into one box.
void TTavix::OpenFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        const session::OpenResult result = AddFile(platform::CorePath(path));
        if (result == session::OpenResult::Opened) {
            Window.back()->LoadLog();
        } else if (result != session::OpenResult::Cancelled) {  // the user knows why
            Infomation->setText(QStringLiteral("Message 0"));
            platform::ShowMessageBox(QStringLiteral("知らないファイル形式か, 既に読み込んでいるファイルです\n") +
                                     QDir::toNativeSeparators(path));
        }
    }
}

// Refusals are collected over all paths and told once at the end, so a drop of ten bad files gives
// one message box, not ten.
void TTavix::OpenDroppedFiles(const QStringList& paths)
{
    QStringList refused;
    for (const QString& path : paths)
        OpenInto(path, refused);
    TellRefused(refused);
}

void TTavix::OpenNamedFiles(const QStringList& paths)
{
    QStringList refused;
    for (const QString& path : paths) {
        // A file the list already holds is brought to the front instead of being refused as
        // AlreadyOpen. A negative index means the file is not held.
        const long open = Logs.IndexOf(platform::CorePath(path));
        if (open >= 0)
            BringUp(Window[static_cast<std::size_t>(open)]);
        else
            OpenInto(path, refused);
    }
    TellRefused(refused);
}

// A failed open appends one line, "path: reason", to refused. A cancelled open adds nothing.
void TTavix::OpenInto(const QString& path, QStringList& refused)
{
    std::string error;
    const session::OpenResult result = AddFile(platform::CorePath(path), &error);
    if (result == session::OpenResult::Opened)
        Window.back()->LoadLog();
    else if (result != session::OpenResult::Cancelled)  // the user knows why
        refused.append(QDir::toNativeSeparators(path) + QStringLiteral(": ") + RefusalReason(result, error));
}

void TTavix::TellRefused(const QStringList& refused)
{
    // With nothing refused, no box is shown and the Infomation text is left as it was.
    if (refused.isEmpty())
        return;
    Infomation->setText(QStringLiteral("Message 0"));
    platform::ShowMessageBox(QStringLiteral("次のファイルは開けません\n") + refused.join(QLatin1Char('\n')));
}
