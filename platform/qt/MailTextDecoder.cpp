#include "platform/qt/MailTextDecoder.h"
#include "platform/core/ByteRules.h"

#include <string>
#include <unordered_map>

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
    MarkSubstitutes(text);  // as the other charsets show a SUB byte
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

// How to decode a mail charset name: the ICU name (empty when no codec
// knows it) and whether it is UTF-8 (Qt's own decoder).
struct Codec {
    std::string name;
    bool utf8 = false;
};

Codec LookUpCodec(const std::string& name)
{
    const QStringDecoder probe(name.c_str());
    if (!probe.isValid())
        return {};
    const std::string_view resolved = probe.name() ? probe.name() : name.c_str();
    // ISO-2022-JP-2 reads ISO-2022-JP and ISO-2022-JP-1 too, and takes the
    // half-width katakana and the NEC characters that Japanese mailers send.
    if (resolved.starts_with("ISO-2022-JP") || resolved.starts_with("ISO_2022,locale=ja"))
        return {kJis, false};
    return {name, resolved == "UTF-8"};
}

// Opening a codec to look a name up costs more than decoding a subject, and
// a log names a handful of charsets: the answers are kept, a few hundred at
// most (a log full of invented names cannot make the list grow).
Codec CodecFor(std::string_view charsetName)
{
    thread_local std::unordered_map<std::string, Codec> known;
    std::string name(charsetName);
    if (const auto it = known.find(name); it != known.end())
        return it->second;
    if (known.size() >= 256)
        known.clear();
    Codec codec = LookUpCodec(name);
    known.emplace(std::move(name), codec);
    return codec;
}

// Converts the joined bytes of adjacent encoded words.
QString ConvertWords(const Codec& codec, const std::string& bytes)
{
    bool failed = false;
    QString text = codec.utf8 ? DecodeUtf8(bytes, &failed) : DecodeWith(codec.name.c_str(), bytes, &failed);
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
    case TextCharset::Iso2022Jp: {
        // Line by line: a line that ends inside a double-byte character
        // must not take the line feed as its second byte and carry the
        // shift into the next line.
        QString out;
        std::string line(ShiftEscape(shift));
        for (std::size_t at = 0;;) {
            const std::size_t lf = bytes.find('\n', at);
            line.append(bytes.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at));
            out += DecodeWith(kJis, line);
            if (lf == std::string_view::npos)
                return out;
            out += QLatin1Char('\n');
            line.clear();
            at = lf + 1;
        }
    }
    case TextCharset::Cp932:
        break;
    }
    return DecodeSjis(bytes);
}

DecodedText DecodeTextWithBytes(std::string_view bytes, TextCharset charset, CharWalker::Jis shift)
{
    DecodedText out;
    const bool jis = charset == TextCharset::Iso2022Jp;
    const bool utf8 = charset == TextCharset::Utf8;
    // One decoder for the whole line, fed one complete character at a time;
    // a JIS character goes with the escape sequence of its shift, so the
    // decoder needs no state from one call to the next.
    QStringDecoder decoder = utf8 ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                                              QStringConverter::Flag::ConvertInitialBom)
                                  : QStringDecoder(jis ? kJis : "Shift_JIS", QStringConverter::Flag::Stateless);
    const auto add = [&](const QString& part, std::size_t begin, std::size_t end) {
        for (QChar ch : part) {
            out.text += ch.unicode() == 0x001A ? QChar(QChar::ReplacementCharacter) : ch;
            out.byteBegin.push_back(static_cast<std::uint32_t>(begin));
            out.byteEnd.push_back(static_cast<std::uint32_t>(end));
        }
    };
    const QString replacement{QChar(QChar::ReplacementCharacter)};
    CharWalker walker(charset, shift);
    for (std::size_t i = 0; i < bytes.size();) {
        const bool doubleByte =
            jis && (walker.Shift() == CharWalker::Jis::X0208 || walker.Shift() == CharWalker::Jis::X0212);
        const std::size_t len = walker.Step(bytes, i);
        const auto c = static_cast<unsigned char>(bytes[i]);
        const QByteArrayView unit(bytes.data() + i, static_cast<qsizetype>(len));
        if (c == '\n') {
            add(QStringLiteral("\n"), i, i + 1);
        } else if (jis && c == 0x1B) {
            if (len == 1)  // an escape sequence shows nothing; a stray ESC shows
                add(replacement, i, i + 1);
        } else if (len == 1 && ((jis && (doubleByte || c >= 0x80)) ||
                                (!jis && c >= 0x80 && (utf8 || platform::IsSjisLead(c))))) {
            add(replacement, i, i + 1);  // half a character: a decoder would wait for the rest
        } else if (len == 1 && c < 0x80 && c != 0x1A && c != 0x7F && (!jis || walker.Shift() == CharWalker::Jis::Ascii)) {
            add(QString(QChar(c)), i, i + 1);
        } else if (jis) {
            const char* escape = walker.Shift() == CharWalker::Jis::Ascii ? "\x1b(B" : ShiftEscape(walker.Shift());
            add(decoder.decode(QByteArray(escape).append(unit)), i, i + len);
        } else {
            add(decoder.decode(unit), i, i + len);
        }
        i += len;
    }
    return out;
}

QString DecodeText(std::string_view bytes)
{
    return DecodeText(bytes, ClassifyText(bytes));
}

std::optional<QString> DecodeCharset(std::string_view bytes, std::string_view charsetName)
{
    const Codec codec = CodecFor(charsetName);
    if (codec.name.empty())
        return std::nullopt;
    return codec.utf8 ? DecodeUtf8(bytes) : DecodeWith(codec.name.c_str(), bytes);
}

QString DecodeHeader(std::string_view text)
{
    const TextCharset charset = ClassifyText(text);
    QString out;
    std::size_t plainStart = 0;  // start of the text not yet shown
    bool afterWord = false;      // whether a decoded word ends at plainStart
    Codec codec;                 // of the decoded words not yet converted
    std::string pending;         // their bytes

    const auto flush = [&] {
        if (!codec.name.empty())
            out += ConvertWords(codec, pending);
        codec = Codec();
        pending.clear();
    };

    std::size_t at = text.find("=?");
    while (at != std::string_view::npos) {
        const auto word = EncodedWord::Parse(text, at);
        const Codec wordCodec = word ? CodecFor(word->charset) : Codec();
        if (wordCodec.name.empty()) {
            at = text.find("=?", at + 2);  // shown as it stands
            continue;
        }
        const std::string_view gap = text.substr(plainStart, at - plainStart);
        if (!(afterWord && AllBlank(gap))) {
            flush();
            out += DecodeText(gap, charset);
        } else if (wordCodec.name != codec.name) {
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
