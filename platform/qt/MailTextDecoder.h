#pragma once
// Decoding of mail texts for display. The bytes of a log never change; only
// what is shown is decoded:
//   - a body, or a line or piece of one, in its display charset
//     (TextCharset: ISO-2022-JP, UTF-8 or code page 932);
//   - a subject or a sender: RFC 2047 encoded words through the charset
//     they name, everything around them in the text's display charset.
// All conversion goes through Qt's codecs (ICU). Nothing here fails: bytes
// that do not decode show as U+FFFD.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <QString>

#include "platform/core/CharWalker.h"
#include "platform/core/TextCharset.h"

namespace platform {

// Decodes bytes in the display charset `charset`. For ISO-2022-JP, `shift` is
// the shift in effect at the first byte (a piece cut from the middle of a
// line, see CharWalker); a line feed sets it back to ASCII. A body is
// classified once (ClassifyText) and then decoded a line or a piece at a
// time: each line of ISO-2022-JP text starts in ASCII, so no state is
// carried from one line to the next.
QString DecodeText(std::string_view bytes, TextCharset charset, CharWalker::Jis shift = CharWalker::Jis::Ascii);

// The same, the charset picked by ClassifyText.
QString DecodeText(std::string_view bytes);

// A line or piece decoded as DecodeText does, with the bytes each shown
// UTF-16 unit comes from: unit k of text stands for bytes
// [byteBegin[k], byteEnd[k]) of the input, the whole character (a pair of
// units for a character outside the BMP shares one range). Escape
// sequences show nothing and so belong to no unit. This is what marks the
// characters that any byte of a search word's occurrence belongs to; paint
// a marked line from this text. It is DecodeText's text, except in
// malformed ISO-2022-JP, where a broken double-byte run may show another
// number of U+FFFD (one per byte here). About ten times slower than
// DecodeText: some 0.1 ms for a line of 1000 bytes.
struct DecodedText {
    QString text;
    std::vector<std::uint32_t> byteBegin, byteEnd;
};
DecodedText DecodeTextWithBytes(std::string_view bytes, TextCharset charset,
                                CharWalker::Jis shift = CharWalker::Jis::Ascii);

// Bytes in a charset as mail names it ("iso-2022-jp", "Shift_JIS", "EUC-JP",
// "UTF-8", "ISO-8859-15", "windows-1252", ...). std::nullopt when no codec
// knows the name. ISO-2022-JP and its relatives are read as ISO-2022-JP-2,
// which holds them all; Shift_JIS as code page 932.
std::optional<QString> DecodeCharset(std::string_view bytes, std::string_view charsetName);

// A header value (subject or sender): RFC 2047 encoded words
// (=?charset?B?...?= and =?charset?Q?...?=) decoded, also where a mailer
// wrote one against other text ("Re:=?...?="), the blanks between two
// adjacent decoded words dropped and their bytes joined when they name the
// same charset (so a character split across two words still shows whole).
// A word whose charset no codec knows, or whose encoded text is broken,
// shows as it stands. A word whose bytes do not fit the charset it names
// (a common mislabel: code page 932 bytes named ISO-2022-JP) shows its
// bytes in their display charset instead. The text around the words shows
// in the display charset of the whole value.
QString DecodeHeader(std::string_view bytes);

// The sender as a list shows it: SenderName, then DecodeHeader.
QString DecodeSender(std::string_view from);

}  // namespace platform
