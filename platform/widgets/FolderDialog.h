#pragma once
// The folder-choosing dialog. Tests install a hook that answers it (with the
// folder a user would choose, or nothing).
#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace platform {

using FolderDialogHook = std::function<std::optional<QString>()>;

// The chosen folder's full path; std::nullopt when the user cancels.
std::optional<QString> RunFolderDialog(QWidget* parent, const QString& title);

FolderDialogHook SetFolderDialogHook(FolderDialogHook hook);

}  // namespace platform
