/*
 * Shows the system folder chooser, starting in the home directory, unless a hook is installed, in
 * which case the hook's answer replaces the dialog.
 */
#include "platform/widgets/FolderDialog.h"

#include <utility>

#include <QDir>
#include <QFileDialog>

namespace platform {
namespace {

FolderDialogHook& CurrentHook()
{
    // A function-local static, built on first use.
    static FolderDialogHook hook;
    return hook;
}

}  // namespace

std::optional<QString> RunFolderDialog(QWidget* parent, const QString& title)
{
    if (const FolderDialogHook& hook = CurrentHook())
        return hook();
    const QString path = QFileDialog::getExistingDirectory(parent, title, QDir::homePath());
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

FolderDialogHook SetFolderDialogHook(FolderDialogHook hook)
{
    // Returns the previous hook so the caller can restore it; installing an empty function brings
    // the real dialog back.
    return std::exchange(CurrentHook(), std::move(hook));
}

}  // namespace platform
