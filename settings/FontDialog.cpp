/*
 * Runs the font dialog, or a hook installed in its place, and hands out hooks bound to a parent
 * window. FontDialogFor holds the parent in a QPointer, so a parent destroyed later is passed on
 * as null.
 */
#include "settings/FontDialog.h"

#include <utility>

#include <QPointer>

#include "settings/FontColorDialog.h"

namespace settings {
namespace {

FontDialogHook& InstalledHook()
{
    static FontDialogHook hook;
    return hook;
}

}  // namespace

std::optional<FontSetting> RunFontDialog(QWidget* parent, const FontSetting& initial)
{
    if (const FontDialogHook& hook = InstalledHook())
        return hook(initial);
    FontColorDialog dialog(initial, parent);
    // Any result other than Accepted, including closing the window, counts as a cancel.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

FontDialogHook SetFontDialogHook(FontDialogHook hook)
{
    return std::exchange(InstalledHook(), std::move(hook));
}

FontDialogHook FontDialogFor(QWidget* parent)
{
    QPointer<QWidget> guarded(parent);
    return [guarded](const FontSetting& initial) { return RunFontDialog(guarded.data(), initial); };
}

}  // namespace settings
