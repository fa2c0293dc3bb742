#pragma once
// The font dialog. Tests install a hook that answers it.
#include <functional>
#include <optional>

#include "settings/FontSetting.h"

class QWidget;

namespace settings {

// Gets the initial font; returns the chosen font, or std::nullopt when the
// user cancels.
using FontDialogHook = std::function<std::optional<FontSetting>(const FontSetting& initial)>;

// Runs the installed hook, or else the font dialog with its colour choice
// (FontColorDialog).
std::optional<FontSetting> RunFontDialog(QWidget* parent, const FontSetting& initial);

// Installs a hook and returns the previous one; an empty hook shows the real dialog.
FontDialogHook SetFontDialogHook(FontDialogHook hook);

// A hook that runs RunFontDialog with the given parent.
FontDialogHook FontDialogFor(QWidget* parent);

}  // namespace settings
