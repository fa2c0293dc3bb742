/*
 * Opens a path with the desktop's handler through a file URL; when a hook is installed, its result
 * is returned instead.
 */
#include "platform/widgets/ShellOpen.h"

#include <utility>

#include <QDesktopServices>
#include <QUrl>

namespace platform {
namespace {

ShellOpenHook& CurrentHook()
{
    static ShellOpenHook hook;
    return hook;
}

}  // namespace

bool ShellOpen(const QString& path)
{
    if (const ShellOpenHook& hook = CurrentHook())
        return hook(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

ShellOpenHook SetShellOpenHook(ShellOpenHook hook)
{
    return std::exchange(CurrentHook(), std::move(hook));
}

}  // namespace platform
