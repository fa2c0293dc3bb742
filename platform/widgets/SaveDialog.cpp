/*
 * Runs the save dialog, or an installed hook that gets only the proposed name and whose answer is
 * returned as is.
 */
#include "platform/widgets/SaveDialog.h"

#include <utility>

#include <QDir>
#include <QFileDialog>

namespace platform {
namespace {

SaveDialogHook& CurrentHook()
{
    static SaveDialogHook hook;
    return hook;
}

}  // namespace

std::optional<QString> RunSaveDialog(QWidget* parent, const QString& title, const QString& proposed)
{
    if (const SaveDialogHook& hook = CurrentHook())
        return hook(proposed);
    // The proposed name is placed in the home folder so the dialog starts there; an empty path
    // (cancel) becomes std::nullopt.
    const QString path = QFileDialog::getSaveFileName(parent, title, QDir::home().filePath(proposed));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

SaveDialogHook SetSaveDialogHook(SaveDialogHook hook)
{
    return std::exchange(CurrentHook(), std::move(hook));
}

}  // namespace platform
