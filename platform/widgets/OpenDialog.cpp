/*
 * Runs the multi-file open dialog, or, when a hook is installed, returns that hook's answer
 * unchanged.
 */
#include "platform/widgets/OpenDialog.h"

#include <utility>

#include <QFileDialog>

namespace platform {
namespace {

OpenDialogHook& CurrentHook()
{
    static OpenDialogHook hook;
    return hook;
}

}  // namespace

std::optional<QStringList> RunOpenDialog(QWidget* parent)
{
    if (const OpenDialogHook& hook = CurrentHook())
        return hook();
    const QStringList files = QFileDialog::getOpenFileNames(parent);
    // An empty list, as the dialog returns on cancel, becomes std::nullopt.
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

OpenDialogHook SetOpenDialogHook(OpenDialogHook hook)
{
    return std::exchange(CurrentHook(), std::move(hook));
}

}  // namespace platform
