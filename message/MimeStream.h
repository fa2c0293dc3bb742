#pragma once
// The bytes of a mail as GMime reads them: a GMime stream over our own
// bytes (no copy), and a part's content decoded from those bytes in parts.
//
// The stream is also where the mail is made safe for GMime's parser before
// it sees it: GMime parses every address header (From, To, Cc, Bcc, Sender,
// Reply-To) of a message and of each forwarded message while it builds them,
// and it reads nested groups ("g: h: a@b.jp;;") by recursion, one level per
// colon. The stream shows GMime such a header with its colons past the
// first kMaxAddressColons as commas (AddressColonsOverLimit), so no input
// chooses how deep that goes and what follows reads as a flat list; the
// content of every part is read from the bytes as stored, never from what
// the stream shows.
#include <gmime/gmime.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace message {

// The colons of one address header value that GMime may read as group
// openings, at most: every colon, quoted or not (its recovery from a bad
// address skips to the next comma ignoring quotes, so no quote-aware count
// is safe). A value holds at most this many; valid lists hold a few.
inline constexpr std::size_t kMaxAddressColons = 256;

// The offsets (in value) of the colons past the first kMaxAddressColons,
// which GMime is shown as commas (kFlatColon): groups nest no deeper, and
// what follows is read flat (a group's name becomes a bare name). Empty for
// every ordinary value.
inline constexpr char kFlatColon = ',';
std::vector<std::size_t> AddressColonsOverLimit(std::string_view value);

// The offsets in a whole mail of the colons its stream shows as commas: the
// colons over the limit of every line that starts an address header
// (anywhere in the mail: headers of forwarded messages stand in bodies),
// with its folded lines.
std::vector<std::size_t> MailFlatColons(std::string_view mail);

// The mail's bytes with their flattened colons; must outlive every stream
// made on it.
class MailBytes {
public:
    explicit MailBytes(std::string_view bytes);
    std::string_view Bytes() const { return bytes_; }
    const std::vector<std::size_t>& FlatColons() const { return flat_; }
    // A new stream over all of it (the caller unrefs it).
    GMimeStream* NewStream() const;

private:
    std::string_view bytes_;
    std::vector<std::size_t> flat_;
};

// Hands a part's content to sink in pieces, its transfer encoding undone
// (base64, quoted-printable, uuencode by GMime's decoders; quoted-printable
// soft line breaks followed by blanks joined, as RFC 2045 says of transport
// padding). The encoded bytes come from the stored mail itself.
void DecodeContent(GMimeDataWrapper* wrapper, const std::function<void(std::string_view)>& sink);

}  // namespace message
