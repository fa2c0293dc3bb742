#include "settings/FontDialog.h"

#include <utility>

#include <QFontDialog>
#include <QPointer>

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
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, initial.font, parent);
    if (!ok)
        return std::nullopt;
    return FontSetting{chosen, initial.color};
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
