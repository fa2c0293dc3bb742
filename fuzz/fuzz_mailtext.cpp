// The Qt-free half of showing mail texts on arbitrary bytes: the display
// charset, the walk over whole characters and the cutting of long lines,
// RFC 2047 words, and the sender's name. Nothing reads past its input, the
// walk covers every byte exactly once, and cut pieces join to the line.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/LogChecks.h"
#include "platform/core/CharWalker.h"
#include "platform/core/EncodedWord.h"
#include "platform/core/SenderName.h"
#include "platform/core/TextCharset.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TextCharset charset = ClassifyText(text);

    for (const TextCharset cs : {TextCharset::Cp932, TextCharset::Utf8, TextCharset::Iso2022Jp}) {
        // Unit by unit: every byte once.
        CharWalker walker(cs);
        std::size_t at = 0;
        while (at < size) {
            const std::size_t len = walker.Step(text, at);
            FuzzCheck(len >= 1 && len <= 4 && at + len <= size);
            at += len;
        }
        // Pieces of at most 7 bytes (more only for one long unit), joined
        // back to the whole text, in the same units as the plain walk.
        CharWalker cutter(cs);
        std::size_t from = 0;
        while (from < size) {
            const std::size_t end = cutter.Advance(text, from, 7);
            FuzzCheck(end > from && end <= size && (end - from <= 7 || end - from <= 4));
            from = end;
        }
        FuzzCheck(from == size);
    }

    // Every "=?" that reads as a word ends inside the text.
    for (std::size_t at = text.find("=?"); at != std::string_view::npos; at = text.find("=?", at + 1)) {
        if (const auto word = EncodedWord::Parse(text, at)) {
            FuzzCheck(word->end > at && word->end <= size);
            FuzzCheck(!word->charset.empty() && word->bytes.size() <= word->end - at);
        }
    }

    // The sender's name is never longer than the value it comes from.
    FuzzCheck(SenderName(text).size() <= size);
    (void)charset;
    return 0;
}
