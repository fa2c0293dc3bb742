#include "platform/qt/MailTextDecoder.h"

#include <string>

#include <QStringDecoder>

#include "platform/core/EncodedWord.h"
#include "platform/core/SenderName.h"
#include "platform/qt/Sjis.h"

namespace platform {
namespace {

constexpr const char* kJis = "ISO-2022-JP-2";

// ICU reports some bad bytes as SUB (U+001A); display shows U+FFFD.
void MarkSubstitutes(QString& text)
{
    for (QChar& ch : text)
        if (ch.unicode() == 0x001A)
            ch = QChar(QChar::ReplacementCharacter);
}

// Decodes with a fresh decoder of the (valid) name. A multi-byte sequence
// cut off at the end would sit in the decoder's state and vanish; a line
// feed after the text makes it an error at once, and is taken off again.
QString DecodeWith(const char* name, std::string_view bytes, bool* failed = nullptr)
{
    QByteArray input(bytes.data(), static_cast<qsizetype>(bytes.size()));
    input.append('\n');
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(input);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (failed)
        *failed = decoder.hasError() || text.contains(QChar(0x001A));
    MarkSubstitutes(text);
    return text;
}

QString DecodeUtf8(std::string_view bytes, bool* failed = nullptr)
{
    // Every byte shows: a byte-order mark is kept, not skipped.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (failed)
        *failed = decoder.hasError();
    return text;
}

const char* ShiftEscape(CharWalker::Jis shift)
{
    switch (shift) {
    case CharWalker::Jis::Ascii: return "";
    case CharWalker::Jis::Roman: return "\x1b(J";
    case CharWalker::Jis::Katakana: return "\x1b(I";
    case CharWalker::Jis::X0208: return "\x1b$B";
    case CharWalker::Jis::X0212: return "\x1b$(D";
    }
    return "";
}

// The ICU name to decode a mail charset name with, or empty when none.
std::string CodecName(std::string_view charsetName)
{
    const std::string name(charsetName);
    const QStringDecoder probe(name.c_str());
    if (!probe.isValid())
        return {};
    const std::string_view resolved = probe.name() ? probe.name() : name.c_str();
    // ISO-2022-JP-2 reads ISO-2022-JP and ISO-2022-JP-1 too, and takes the
    // half-width katakana and the NEC characters that Japanese mailers send.
    if (resolved.starts_with("ISO-2022-JP") || resolved.starts_with("ISO_2022,locale=ja"))
        return kJis;
    return name;
}

bool IsUtf8Name(const std::string& codec)
{
    const QStringDecoder probe(codec.c_str());
    return probe.name() && std::string_view(probe.name()) == "UTF-8";
}

// Converts the joined bytes of adjacent encoded words.
QString ConvertWords(const std::string& codec, const std::string& bytes)
{
    bool failed = false;
    QString text = IsUtf8Name(codec) ? DecodeUtf8(bytes, &failed) : DecodeWith(codec.c_str(), bytes, &failed);
    if (!failed)
        return text;
    return DecodeText(bytes);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool AllBlank(std::string_view s)
{
    for (const char c : s)
        if (!IsBlank(c))
            return false;
    return true;
}

}  // namespace

QString DecodeText(std::string_view bytes, TextCharset charset, CharWalker::Jis shift)
{
    switch (charset) {
    case TextCharset::Utf8:
        return DecodeUtf8(bytes);
    case TextCharset::Iso2022Jp:
        if (shift != CharWalker::Jis::Ascii)
            return DecodeWith(kJis, std::string(ShiftEscape(shift)).append(bytes));
        return DecodeWith(kJis, bytes);
    case TextCharset::Cp932:
        break;
    }
    return DecodeSjis(bytes);
}

QString DecodeText(std::string_view bytes)
{
    return DecodeText(bytes, ClassifyText(bytes));
}

std::optional<QString> DecodeCharset(std::string_view bytes, std::string_view charsetName)
{
    const std::string codec = CodecName(charsetName);
    if (codec.empty())
        return std::nullopt;
    return IsUtf8Name(codec) ? DecodeUtf8(bytes) : DecodeWith(codec.c_str(), bytes);
}

QString DecodeHeader(std::string_view text)
{
    const TextCharset charset = ClassifyText(text);
    QString out;
    std::size_t plainStart = 0;  // start of the text not yet shown
    bool afterWord = false;      // whether a decoded word ends at plainStart
    std::string codec, pending;  // the decoded words not yet converted

    const auto flush = [&] {
        if (!codec.empty())
            out += ConvertWords(codec, pending);
        codec.clear();
        pending.clear();
    };

    std::size_t at = text.find("=?");
    while (at != std::string_view::npos) {
        const auto word = EncodedWord::Parse(text, at);
        const std::string wordCodec = word ? CodecName(word->charset) : std::string();
        if (wordCodec.empty()) {
            at = text.find("=?", at + 2);  // shown as it stands
            continue;
        }
        const std::string_view gap = text.substr(plainStart, at - plainStart);
        if (!(afterWord && AllBlank(gap))) {
            flush();
            out += DecodeText(gap, charset);
        } else if (wordCodec != codec) {
            flush();
        }
        codec = wordCodec;
        pending += word->bytes;
        plainStart = word->end;
        afterWord = true;
        at = text.find("=?", plainStart);
    }
    flush();
    out += DecodeText(text.substr(plainStart), charset);
    return out;
}

QString DecodeSender(std::string_view from)
{
    return DecodeHeader(SenderName(from));
}

}  // namespace platform
