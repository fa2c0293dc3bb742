#include "platform/qt/Sjis.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/core/Cp932Variants.h"

namespace platform {

std::optional<std::string> EncodeSearchWord(const QString& word)
{
    QString mapped = word;
    for (QChar& ch : mapped)
        ch = QChar(Cp932Twin(ch.unicode()));
    QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(mapped);
    if (encoder.hasError())
        return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

#ifndef _WIN32
// On Windows the Qt-free encoder of platform/core is used, so that
// tavix-cli builds without Qt there.
std::optional<std::string> EncodeSearchWordUtf8(std::string_view utf8)
{
    // A leading byte order mark is a character of the word like any other
    // (the default flags would drop it and search for the rest).
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString word = decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (decoder.hasError())
        return std::nullopt;
    return EncodeSearchWord(word);
}

#endif

}  // namespace platform
