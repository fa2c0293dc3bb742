// The mail-text module on arbitrary bytes: the display charset, the walk
// over whole characters and the cutting of long lines, body lines with
// their byte map, RFC 2047 words, labels, header values and address lists.
// Nothing fails or reads past its input; every text that comes out is
// well-formed UTF-8 (UTF-16 without a lone surrogate); the walk covers every
// byte once and cut pieces decode to the whole line; and the tree's sender
// (SenderName, its one-pass reading of the common forms included) is the
// first entry of the header block's reading (DecodeAddressList) of the same
// bytes, with and without a declared charset.
//
// The first byte picks a label (for ToUtf8 and as the mail's charset); the
// rest is the text.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/LogChecks.h"
#include "text/CharWalker.h"
#include "text/Decode.h"
#include "text/EncodedWord.h"
#include "text/HeaderText.h"
#include "text/Labels.h"
#include "text/LineText.h"
#include "text/TextCharset.h"

using namespace mailtext;

namespace {

constexpr const char* kLabels[] = {"",          "iso-2022-jp", "shift_jis", "euc-jp",  "utf-8",      "us-ascii",
                                   "utf-7",     "utf-16",      "utf-16le",  "utf-16be", "iso-8859-1", "windows-1251",
                                   "big5",      "gb2312",      "euc-kr",    "koi8-r",  "iso-2022-kr", "utf-32",
                                   "x-unknown", "hz-gb-2312"};

bool ValidUtf16(const std::u16string& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

void CheckAddresses(std::string_view value, std::string_view mailCharset)
{
    const std::vector<MailAddress> list = DecodeAddressList(value, mailCharset);
    for (const MailAddress& a : list)
        FuzzCheck(IsUtf8(a.name) && IsUtf8(a.address) && !(a.name.empty() && a.address.empty()));
    // The tree lists the sender from the first line of the value.
    const std::string_view line = value.substr(0, value.find_first_of("\r\n"));
    const std::vector<MailAddress> lineList = DecodeAddressList(line, mailCharset);
    const std::string sender = SenderName(line, mailCharset);
    FuzzCheck(sender == (lineList.empty() ? std::string() : ListedName(lineList.front())));
    FuzzCheck(IsUtf8(sender));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* label = kLabels[data[0] % std::size(kLabels)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t n = text.size();

    for (const TextCharset cs : {TextCharset::Cp932, TextCharset::Utf8, TextCharset::Iso2022Jp}) {
        // Unit by unit: every byte once.
        CharWalker walker(cs);
        std::size_t at = 0;
        while (at < n) {
            const std::size_t len = walker.Step(text, at);
            FuzzCheck(len >= 1 && len <= 4 && at + len <= n);
            at += len;
        }
        // Pieces of at most 7 bytes (more only for one long unit), each
        // decoded with the shift it starts in, give the whole text.
        const std::string whole = DecodeDisplay(text, cs);
        FuzzCheck(IsUtf8(whole));
        CharWalker cutter(cs);
        std::string pieces;
        std::size_t from = 0;
        while (from < n) {
            const Jis shift = cutter.Shift();
            const std::size_t end = cutter.Advance(text, from, 7);
            FuzzCheck(end > from && end <= n && (end - from <= 7 || end - from <= 4));
            AppendDisplay(text.substr(from, end - from), cs, pieces, shift);
            from = end;
        }
        FuzzCheck(from == n && pieces == whole);
        // The pane's line: the same characters, a range for every unit.
        const LineText line = DecodeLineWithBytes(text.substr(0, 2048), cs);
        FuzzCheck(ValidUtf16(line.text) && line.byteBegin.size() == line.text.size() &&
                  line.byteEnd.size() == line.text.size());
        for (std::size_t k = 0; k < line.text.size(); ++k)
            FuzzCheck(line.byteBegin[k] < line.byteEnd[k] && line.byteEnd[k] <= n);
    }
    FuzzCheck(DisplayToUtf8(text) == DecodeDisplay(text, ClassifyText(text)));
    FuzzCheck(IsUtf8(ValidUtf8(text)));
    FuzzCheck(IsUtf8(ToUtf8(text, label)));

    // Every "=?" that reads as a word ends inside the text.
    for (std::size_t at = text.find("=?"); at != std::string_view::npos; at = text.find("=?", at + 1)) {
        if (const auto word = EncodedWord::Parse(text, at)) {
            FuzzCheck(word->end > at && word->end <= n);
            FuzzCheck(!word->charset.empty() && word->bytes.size() <= word->end - at);
        }
    }

    // Header values: subjects, file names, address lists.
    const std::string_view header = text.substr(0, 1024);
    FuzzCheck(IsUtf8(DecodeUnstructured(header)));
    FuzzCheck(IsUtf8(DecodeUnstructured(header, label)));
    FuzzCheck(IsUtf8(DecodeFileName(header, label)));
    CheckAddresses(header, {});
    CheckAddresses(header, label);
    return 0;
}
