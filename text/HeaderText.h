#pragma once
// Header values as a reader sees them, all as UTF-8: unfolded, RFC 2047
// encoded words decoded, the raw bytes around them read by the header rule.
//
// Encoded words: the blanks between two adjacent words are dropped, and the
// bytes of adjacent words of one charset are joined before they are
// decoded, so a character split across two words (a UTF-8 sequence, an
// ISO-2022-JP word cut inside a JIS run) comes out whole. A word is found
// also against other text ("Re:=?...?="), read leniently (text/EncodedWord.h),
// and decoded by its label (text/Labels.h); bytes that do not fit the label
// are read by the header rule instead; a word whose label names no known
// charset shows as written (RFC 2047, 6.2).
//
// The header rule, for bytes without a label of their own: ISO-2022-JP when
// the value holds a JIS escape, else UTF-8 when the value is well-formed
// multi-byte UTF-8, else the mail's declared charset (mailCharset: the
// charset parameter of its text part) when that is a known charset other
// than a Japanese one, else code page 932. So a Latin-1 mail's raw
// "Formação" reads as Latin-1, while a Japanese mail's raw bytes read as
// code page 932 whatever it declares. The rule is decided once per value.
#include <string>
#include <string_view>
#include <vector>

namespace mailtext {

// Folding removed: every line break (CR LF, LF, CR) that a space or tab
// follows is dropped; other line breaks become one space.
std::string Unfold(std::string_view raw);

// An unstructured value (Subject, Date, Comments, ...): unfolded, decoded,
// blanks at both ends dropped.
std::string DecodeUnstructured(std::string_view raw, std::string_view mailCharset = {});
// The same with the blanks at its ends as they stand (the tree's subject
// keeps a trailing blank).
std::string DecodeHeaderValue(std::string_view raw, std::string_view mailCharset = {});

// The file name of an attachment from the raw value of its name or
// filename parameter (RFC 2047 words, maybe several, folded, inside the
// quotes or not; raw bytes by the header rule). The quotes of a quoted
// value go, a quoted pair gives the character after its backslash.
// RFC 2231 parameters (filename*=) are the MIME parser's part.
std::string DecodeFileName(std::string_view raw, std::string_view mailCharset = {});

// One entry of an address list as a reader sees it.
struct MailAddress {
    std::string name;     // the display name, decoded; may be empty
    std::string address;  // the address itself; may be empty (a bare name)
    bool operator==(const MailAddress&) const = default;
};

// An address header's raw value (From, To, Cc, Reply-To; folded, encoded
// words and raw bytes as stored) as the addresses a reader sees, groups
// flattened in order:
//   phrase <address>   the phrase as the name: quoted strings without their
//                      quotes, comments kept, encoded words decoded (also
//                      inside quotes), a name of several words whole;
//   address (comment)  the comment as the name;
//   address            the address alone.
// An entry that holds no address but encoded words whose text does (a
// sender written as one word "name <address>", as old Japanese mailers
// do) is read again from that text. A value in which no entry holds an
// address (a Notes name such as "Taro Yamada/Sales/Example", "Yamada,
// Taro") is one entry: the decoded value as its name.
std::vector<MailAddress> DecodeAddressList(std::string_view raw, std::string_view mailCharset = {});

// The sender as a list of mails shows it: of the first entry of
// DecodeAddressList, its name, or its address when it has none.
std::string SenderName(std::string_view raw, std::string_view mailCharset = {});

// "name <address>", the address alone, or the name alone (what the
// header block shows for one entry); the first entry of a list as
// SenderName gives it is ListedName.
std::string FormatAddress(const MailAddress& address);
std::string ListedName(const MailAddress& address);

}  // namespace mailtext
