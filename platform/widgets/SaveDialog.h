#pragma once
// The file-save dialog, starting at a proposed file name. Tests install a
// hook that answers it (with the path a user would choose, or nothing).
#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace platform {

// proposed: the name offered (no folder part). Returns the chosen full path,
// std::nullopt when the user cancels.
using SaveDialogHook = std::function<std::optional<QString>(const QString& proposed)>;

std::optional<QString> RunSaveDialog(QWidget* parent, const QString& title, const QString& proposed);

SaveDialogHook SetSaveDialogHook(SaveDialogHook hook);

}  // namespace platform
