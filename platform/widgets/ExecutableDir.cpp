/*
 * Gives the application's directory with one trailing separator, in native separators.
 */
#include "platform/widgets/ExecutableDir.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString ExecutableDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    // applicationDirPath uses '/', so the check comes before the conversion.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return QDir::toNativeSeparators(dir);
}

}  // namespace platform
