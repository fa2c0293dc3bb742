#include "platform/qt/Sjis.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

QString DecodeSjis(std::string_view bytes)
{
    // A lead byte cut off at the end would sit in the decoder's state and
    // vanish. A line feed after the text makes it an error the decoder
    // reports at once (ICU never swallows an ASCII byte as a trail byte);
    // the line feed is taken off again afterwards.
    QByteArray input(bytes.data(), static_cast<qsizetype>(bytes.size()));
    input.append('\n');
    QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
    QString text = decoder.decode(input);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // ICU reports some unmappable bytes as SUB (U+001A) rather than U+FFFD.
    // A real byte 26 never reaches here: it ends the file for every reader.
    for (QChar& ch : text) {
        if (ch.unicode() == 0x001A)
            ch = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

std::optional<std::string> EncodeSearchWord(const QString& word)
{
    QString mapped = word;
    for (QChar& ch : mapped) {
        switch (ch.unicode()) {
        case 0x301C: ch = QChar(0xFF5E); break;  // WAVE DASH -> FULLWIDTH TILDE
        case 0x2212: ch = QChar(0xFF0D); break;  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
        case 0x2014: ch = QChar(0x2015); break;  // EM DASH -> HORIZONTAL BAR
        case 0x2016: ch = QChar(0x2225); break;  // DOUBLE VERTICAL LINE -> PARALLEL TO
        case 0x00A2: ch = QChar(0xFFE0); break;  // CENT SIGN -> FULLWIDTH CENT SIGN
        case 0x00A3: ch = QChar(0xFFE1); break;  // POUND SIGN -> FULLWIDTH POUND SIGN
        case 0x00AC: ch = QChar(0xFFE2); break;  // NOT SIGN -> FULLWIDTH NOT SIGN
        default: break;
        }
    }
    QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(mapped);
    if (encoder.hasError())
        return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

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

}  // namespace platform
