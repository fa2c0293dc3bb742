#pragma once
// One mail as a reader sees it: what the viewer shows and `tavix-cli show`
// prints. Every text is UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace message {

struct MailAddress {
    std::string name;     // the display name, decoded; may be empty
    std::string address;  // the address itself; may be empty (a bare name)
    bool operator==(const MailAddress&) const = default;
};

struct MailAttachment {
    std::string fileName;   // decoded (RFC 2047 / RFC 2231) as the mail names it; may be empty
    std::string mediaType;  // "type/subtype", lower case
    std::uint64_t size = 0; // bytes after the transfer encoding is undone
    bool operator==(const MailAttachment&) const = default;
};

struct ShownMail {
    std::vector<MailAddress> from, to, cc;
    std::string date;     // as written, with its zone
    std::string subject;
    std::vector<MailAttachment> attachments;
    std::string text;     // what a mail program shows, LF line ends
    // False when the bytes could not be read as a mail at all: the text is
    // then the stored body by the display rule.
    bool parsed = true;
    bool operator==(const ShownMail&) const = default;
};

// Text with LF line ends: CR LF and lone CR both become LF.
std::string LfLines(std::string_view text);
// Empty lines at the end of a text dropped; its last line feed stays.
void DropTrailingBlankLines(std::string& text);

// "Name <address>", or "address" alone, or the name alone.
std::string FormatAddress(const MailAddress& a);
// Addresses joined by ", ".
std::string FormatAddresses(const std::vector<MailAddress>& list);

// The whole mail as text: the lines From:, To:, Cc:, Date:, Subject: (each
// only where the mail has it), one "Attachment: NAME (TYPE, N bytes)" line
// per attachment, an empty line, then the text. What `tavix-cli show`
// prints and コピー (メール全体) copies.
std::string ShownMailText(const ShownMail& mail);
// The same without the text: the header lines and the empty line.
std::string ShownMailHead(const ShownMail& mail);

// UTF-8 made safe for a terminal (what `tavix-cli show` writes): every
// control character but TAB and LF (C0, DEL, and C1 such as U+009B, which
// some terminals take as ESC [) written as \xHH, or \u00HH for C1; all
// else as it is (a backslash too: the text is for reading, not parsing).
// Appends to out; text cut anywhere but inside a character is escaped the
// same in parts.
void AppendTerminalSafe(std::string& out, std::string_view utf8);

}  // namespace message
