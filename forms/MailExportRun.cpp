/*
 * Runs one export from the user's side: a folder dialog for .eml, or a save dialog for mbox and
 * CSV. Export then runs as long work with progress and Cancel, and a failed result is reported in
 * a message box. A cancelled dialog or an empty list ends the run before any export starts.
 */
#include "forms/MailExportRun.h"

#include <optional>

#include "platform/qt/PathText.h"
#include "platform/widgets/FolderDialog.h"
#include "platform/widgets/LongWork.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/SaveDialog.h"

namespace mailexport {

void RunExportCommand(QWidget* parent, const ExportList& list, Format format)
{
    if (list.Items().empty())
        return;
    std::optional<QString> target;
    if (format == Format::Eml)
        target = platform::RunFolderDialog(parent, QStringLiteral("エクスポート先のフォルダー"));
    else
        target = platform::RunSaveDialog(parent, QStringLiteral("エクスポート"),
                                         format == Format::Mbox ? QStringLiteral("mails.mbox")
                                                                : QStringLiteral("mails.csv"));
    if (!target)
        return;
    const std::string path = platform::CorePath(*target);
    Result result;
    // The lambda fills result by reference, and result is read only after RunLongWork returns.
    const platform::WorkEnd end = platform::RunLongWork(parent, QStringLiteral("エクスポート中"),
                                                        [&](WorkProgress& progress) {
                                                            result = Export(list.Items(), format, path, progress);
                                                        });
    // No box appears when the user cancelled, the export reported cancellation, or it succeeded.
    if (end == platform::WorkEnd::Cancelled || result.cancelled || result.Ok())
        return;
    const QString where = platform::PathText(result.errorPath);
    switch (result.fault) {
    case Fault::LogChanged:
        platform::ShowMessageBox(
            QStringLiteral("ファイルが読み込んだ後に変更されています。エクスポートできませんでした。\n%1").arg(where));
        break;
    case Fault::LogUnreadable: {
        std::string reason = result.error;
        // Drops the leading "cannot be read: " so the box shows only the reason: "cannot be read:
        // access denied" becomes "access denied".
        const std::string prefix = "cannot be read: ";
        if (reason.rfind(prefix, 0) == 0)
            reason.erase(0, prefix.size());
        platform::ShowMessageBox(QStringLiteral("ファイルを読めません。エクスポートできませんでした。\n%1\n%2")
                                     .arg(where, QString::fromLocal8Bit(reason.c_str())));
        break;
    }
    default:
        platform::ShowMessageBox(QStringLiteral("エクスポートできませんでした。\n%1\n%2")
                                     .arg(where, QString::fromLocal8Bit(result.error.c_str())));
        break;
    }
}

}  // namespace mailexport
