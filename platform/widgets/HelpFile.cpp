/*
 * Looks for Tavix.html first beside the executable, then under the folder TAVIX_HELP_FROM_BINDIR
 * names relative to it, and falls back to the path beside the executable.
 */
#include "platform/widgets/HelpFile.h"

#include <QDir>
#include <QFileInfo>

#include "platform/widgets/ExecutableDir.h"

#ifndef TAVIX_HELP_FROM_BINDIR
// Relative to the executable's folder: for "/usr/bin/" the page is looked for at
// "/usr/share/tavix/Tavix.html".
#define TAVIX_HELP_FROM_BINDIR "../share/tavix"
#endif

namespace platform {

QString HelpFilePath(const QString& executableDir)
{
    const QString name = QStringLiteral("Tavix.html");
    const QString beside = executableDir + name;
    if (QFileInfo::exists(beside))
        return beside;
    // cleanPath folds the ".." away and leaves '/' separators, hence the native conversion on
    // return.
    const QString installed = QDir::cleanPath(executableDir + QStringLiteral(TAVIX_HELP_FROM_BINDIR "/") + name);
    if (QFileInfo::exists(installed))
        return QDir::toNativeSeparators(installed);
    return beside;
}

QString HelpFilePath()
{
    return HelpFilePath(ExecutableDir());
}

}  // namespace platform
