#pragma once
// The file-open dialog: several files at once, no filter, title, default
// extension or initial folder. Tests install a hook that answers it.
#include <functional>
#include <optional>

#include <QStringList>

class QWidget;

namespace platform {

// The chosen files as full paths in the dialog's order; std::nullopt when the
// user cancels.
using OpenDialogHook = std::function<std::optional<QStringList>()>;

std::optional<QStringList> RunOpenDialog(QWidget* parent);

OpenDialogHook SetOpenDialogHook(OpenDialogHook hook);

}  // namespace platform
