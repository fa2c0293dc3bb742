#include "platform/widgets/FileNameText.h"

#include <QByteArray>
#include <QFile>

#include "platform/core/FileName.h"
#include "platform/qt/Sjis.h"

namespace platform {

QString FileNameText(std::string_view path)
{
    const std::string name = ExtractFileName(path);
#ifdef _WIN32
    return DecodeSjis(name);
#else
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
#endif
}

}  // namespace platform
