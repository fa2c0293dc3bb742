/*
 * Shows Qt's print dialog on the given printer, or, when a hook is installed, returns the hook's
 * answer without showing anything.
 */
#include "platform/widgets/PrintDialog.h"

#include <utility>

#include <QPrintDialog>
#include <QPrinter>

namespace platform {
namespace {

PrintDialogHook& CurrentHook()
{
    static PrintDialogHook hook;
    return hook;
}

}  // namespace

bool RunPrintDialog(QWidget* parent, QPrinter& printer)
{
    if (const PrintDialogHook& hook = CurrentHook())
        return hook(printer);
    QPrintDialog dialog(&printer, parent);
    // Only an accepted dialog counts as a choice to print.
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook)
{
    return std::exchange(CurrentHook(), std::move(hook));
}

}  // namespace platform
