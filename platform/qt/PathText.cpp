/*
 * Converts paths between QString and the core's byte strings: UTF-8 on Windows, Qt's local
 * file-name encoding elsewhere. PathText reads bytes back by the same rule that CorePath writes
 * them.
 */
#include "platform/qt/PathText.h"

#include <QByteArray>
#include <QFile>

namespace platform {

std::string CorePath(const QString& path)
{
#ifdef _WIN32
    const QByteArray bytes = path.toUtf8();
#else
    const QByteArray bytes = QFile::encodeName(path);
#endif
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString PathText(std::string_view path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
#ifdef _WIN32
    return QString::fromUtf8(bytes);
#else
    return QFile::decodeName(bytes);
#endif
}

}  // namespace platform
