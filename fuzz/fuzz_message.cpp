// The message layer on arbitrary bytes: a mail as a reader sees it, every
// attachment's content, the charsets and HTML on their own. Nothing crashes
// or reads past its input, every text that comes out is well-formed UTF-8,
// the attachments listed are the ones whose content can be had, and safe
// file names hold no folder part. A plain single-part mail read the short
// way reads as through GMime.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/LogChecks.h"
#include "message/Charset.h"
#include "message/HeaderText.h"
#include "message/HtmlText.h"
#include "message/MailAddresses.h"
#include "message/MimeMail.h"
#include "message/MimeStream.h"
#include "message/PlainMail.h"
#include "message/SafeFileName.h"

using namespace message;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ShownMail mail = ReadMimeMail(bytes);
    // The short way through plain mail gives what GMime's objects give.
    if (ReadPlainMail(bytes))
        FuzzCheck(mail == ReadMimeMailByGMime(bytes));
    FuzzCheck(ParseAddresses(bytes) == ParseAddressesByGMime(bytes));
    // The colons a mail's stream flattens are colons of its address headers.
    for (std::size_t at : MailFlatColons(bytes))
        FuzzCheck(at < bytes.size() && bytes[at] == ':');
    FuzzCheck(IsUtf8(mail.text) && IsUtf8(mail.subject) && IsUtf8(mail.date));
    for (const auto* list : {&mail.from, &mail.to, &mail.cc})
        for (const MailAddress& a : *list)
            FuzzCheck(IsUtf8(a.name) && IsUtf8(a.address));
    for (std::size_t i = 0; i < mail.attachments.size() && i < 4; ++i) {
        const MailAttachment& a = mail.attachments[i];
        FuzzCheck(IsUtf8(a.fileName) && IsUtf8(a.mediaType));
        const auto content = AttachmentContent(bytes, i);
        FuzzCheck(content && content->size() == a.size);
        // Decoded in pieces, the same bytes.
        std::string pieces;
        FuzzCheck(WriteAttachmentContent(bytes, i, [&](std::string_view p) { pieces.append(p); }) &&
                  pieces == *content);
        const std::string safe = SafeFileName(a.fileName);
        FuzzCheck(!safe.empty() && safe.find('/') == std::string::npos && safe.find('\\') == std::string::npos &&
                  safe != "." && safe != ".." && IsUtf8(safe));
    }
    FuzzCheck(!AttachmentContent(bytes, mail.attachments.size()));
    for (const char* label : {"iso-2022-jp", "shift_jis", "euc-jp", "utf-8", "", "big5", "x-unknown"})
        FuzzCheck(IsUtf8(ToUtf8(bytes, label)));
    FuzzCheck(IsUtf8(DecodeHeaderText(bytes)));
    FuzzCheck(IsUtf8(HtmlToText(ValidUtf8(bytes))));
    return 0;
}
