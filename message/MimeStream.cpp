/*
 * Gives GMime a read-only stream over a mail's own bytes in which each colon past
 * kMaxAddressColons in an address header's value reads as kFlatColon, which keeps GMime's
 * recursive group reading bounded. MailBytes finds those colon offsets once, through
 * MailFlatColons, and keeps them with the bytes. NewStream makes a BytesStream over it, and its
 * substreams share the same MailBytes, which is not owned and must outlive every stream and
 * message made from it. DecodeContent undoes a part's transfer encoding from the stored bytes
 * themselves, handing the result to a sink in pieces of at most 64 KiB.
 */
#include "message/MimeStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/ByteRules.h"

namespace message {
namespace {

// A read-only GMime stream over a MailBytes: its reads show the flattened
// colons.
struct BytesStream {
    // Must stay the first member, because the stream functions cast a GMimeStream* back to a
    // BytesStream*.
    GMimeStream parent;
    const MailBytes* source;
};
struct BytesStreamClass {
    GMimeStreamClass parent_class;
};

GType BytesStreamType();

gint64 EndOf(GMimeStream* s)
{
    const auto* self = reinterpret_cast<BytesStream*>(s);
    // A bound_end of -1 means unbounded, so the stream ends where the bytes end.
    return s->bound_end != -1 ? s->bound_end : static_cast<gint64>(self->source->Bytes().size());
}

ssize_t StreamRead(GMimeStream* s, char* buf, size_t len)
{
    const auto* self = reinterpret_cast<BytesStream*>(s);
    const gint64 end = EndOf(s);
    if (s->position >= end)
        return 0;
    // Example: at position 100 with end 150 and len 4096, 50 bytes are copied.
    const auto n = static_cast<std::size_t>(std::min<gint64>(end - s->position, static_cast<gint64>(len)));
    const auto from = static_cast<std::size_t>(s->position);
    std::memcpy(buf, self->source->Bytes().data() + from, n);
    const std::vector<std::size_t>& flat = self->source->FlatColons();
    // The offsets are absolute and ascending, so lower_bound finds the first colon inside this
    // read and the loop stops past its end. Only the copy in buf is changed; the stored bytes stay
    // as they are.
    for (auto it = std::lower_bound(flat.begin(), flat.end(), from); it != flat.end() && *it < from + n; ++it)
        buf[*it - from] = kFlatColon;
    s->position += static_cast<gint64>(n);
    return static_cast<ssize_t>(n);
}

ssize_t StreamWrite(GMimeStream*, const char*, size_t)
{
    // The stream only serves reads, so every write fails.
    errno = EBADF;
    return -1;
}

int StreamNothing(GMimeStream*) { return 0; }

gboolean StreamEos(GMimeStream* s) { return s->position >= EndOf(s); }

gint64 StreamSeek(GMimeStream* s, gint64 offset, GMimeSeekWhence whence)
{
    gint64 real = s->position;
    switch (whence) {
    case GMIME_STREAM_SEEK_SET: real = offset; break;
    case GMIME_STREAM_SEEK_END: real = EndOf(s) + offset; break;
    case GMIME_STREAM_SEEK_CUR: real = s->position + offset; break;
    }
    // A target before the bound start or past the end is refused, and the position stays where it
    // was.
    if (real < s->bound_start || real > EndOf(s)) {
        errno = EINVAL;
        return -1;
    }
    s->position = real;
    return real;
}

gint64 StreamTell(GMimeStream* s) { return s->position; }

// Example: a substream bounded 200..500 has length 300.
gint64 StreamLength(GMimeStream* s) { return EndOf(s) - s->bound_start; }

GMimeStream* NewBytesStream(const MailBytes* source, gint64 start, gint64 end)
{
    auto* self = static_cast<BytesStream*>(g_object_new(BytesStreamType(), nullptr));
    self->source = source;
    g_mime_stream_construct(&self->parent, start, end);
    return &self->parent;
}

GMimeStream* StreamSubstream(GMimeStream* s, gint64 start, gint64 end)
{
    // The bounds are absolute offsets into the same MailBytes, so the flattened colons show
    // through substreams too.
    return NewBytesStream(reinterpret_cast<BytesStream*>(s)->source, start, end);
}

void BytesStreamClassInit(gpointer klass, gpointer)
{
    auto* c = static_cast<GMimeStreamClass*>(klass);
    c->read = StreamRead;
    c->write = StreamWrite;
    c->flush = StreamNothing;
    c->close = StreamNothing;
    c->eos = StreamEos;
    c->reset = StreamNothing;  // GMime then sets the position to the start
    c->seek = StreamSeek;
    c->tell = StreamTell;
    c->length = StreamLength;
    c->substream = StreamSubstream;
}

GType BytesStreamType()
{
    // The class is registered once; a function-local static is initialized only once, even across
    // threads.
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(BytesStreamClass);
        info.class_init = BytesStreamClassInit;
        info.instance_size = sizeof(BytesStream);
        return g_type_register_static(GMIME_TYPE_STREAM, "TavixBytesStream", &info, GTypeFlags(0));
    }();
    return type;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The length of an address header's name and colon at the start of line
// (GMime allows blanks before the colon), or 0.
std::size_t AddressHeaderName(std::string_view line)
{
    static constexpr std::string_view kNames[] = {"From", "To", "Cc", "Bcc", "Sender", "Reply-To"};
    for (std::string_view name : kNames) {
        // The name is matched case-insensitively at the very start of the line, so a folded line,
        // which starts with a blank, never matches. Example: "To :" gives 4.
        if (line.size() <= name.size() || !platform::EqualNoCase(line.substr(0, name.size()), name))
            continue;
        std::size_t i = name.size();
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i < line.size() && line[i] == ':')
            return i + 1;
    }
    return 0;
}

constexpr std::size_t kDecodeStep = std::size_t(1) << 16;

}  // namespace

std::vector<std::size_t> AddressColonsOverLimit(std::string_view value)
{
    std::vector<std::size_t> out;
    std::size_t seen = 0;
    // Every colon in the value counts, wherever it stands; only those after the first
    // kMaxAddressColons are returned.
    for (std::size_t at = value.find(':'); at != std::string_view::npos; at = value.find(':', at + 1))
        if (++seen > kMaxAddressColons)
            out.push_back(at);
    return out;
}

std::vector<std::size_t> MailFlatColons(std::string_view mail)
{
    std::vector<std::size_t> out;
    std::size_t at = 0;
    while (at < mail.size()) {
        std::size_t lf = mail.find('\n', at);
        // next is the start of the following line, or the end of the mail when the last line has
        // no LF.
        std::size_t next = lf == std::string_view::npos ? mail.size() : lf + 1;
        if (const std::size_t name = AddressHeaderName(mail.substr(at, next - at))) {
            // The value: the rest of the line and every folded line after it.
            while (next < mail.size() && IsBlank(mail[next])) {
                lf = mail.find('\n', next);
                next = lf == std::string_view::npos ? mail.size() : lf + 1;
            }
            // Offsets in the value are made absolute for the whole mail and pushed in ascending
            // order, which StreamRead's lower_bound relies on.
            const std::size_t valueStart = at + name;
            for (std::size_t colon : AddressColonsOverLimit(mail.substr(valueStart, next - valueStart)))
                out.push_back(valueStart + colon);
        }
        at = next;
    }
    return out;
}

MailBytes::MailBytes(std::string_view bytes) : bytes_(bytes), flat_(MailFlatColons(bytes)) {}

// Start 0 and end -1 cover the whole mail.
GMimeStream* MailBytes::NewStream() const { return NewBytesStream(this, 0, -1); }

void DecodeContent(GMimeDataWrapper* wrapper, const std::function<void(std::string_view)>& sink)
{
    GMimeStream* stream = g_mime_data_wrapper_get_stream(wrapper);
    if (!stream)
        return;
    const GMimeContentEncoding encoding = g_mime_data_wrapper_get_encoding(wrapper);
    std::string_view raw;
    std::string copied;
    // For this layer's own stream, the content comes from the stored bytes within the part's
    // bounds, so a flattened colon never reaches decoded content.
    if (G_TYPE_CHECK_INSTANCE_TYPE(stream, BytesStreamType())) {
        // The stored bytes themselves, not what the parser was shown.
        const std::string_view all = reinterpret_cast<BytesStream*>(stream)->source->Bytes();
        // Clamping keeps a bound outside the bytes from slicing past them.
        const auto start = static_cast<std::size_t>(std::clamp<gint64>(stream->bound_start, 0, all.size()));
        const auto end =
            stream->bound_end == -1 ? all.size() : static_cast<std::size_t>(std::clamp<gint64>(stream->bound_end, start, all.size()));
        raw = all.substr(start, end - start);
    } else {
        // A stream of GMime's own (not made by this layer's parses).
        GMimeStream* mem = g_mime_stream_mem_new();
        // Resetting before the copy reads from the start; resetting after it puts the stream back
        // at its start.
        g_mime_stream_reset(stream);
        g_mime_stream_write_to_stream(stream, mem);
        g_mime_stream_reset(stream);
        GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem));
        copied.assign(reinterpret_cast<const char*>(array->data), array->len);
        g_object_unref(mem);
        raw = copied;
    }
    // Any other encoding is handed on as it stands, in 64 KiB pieces.
    if (encoding != GMIME_CONTENT_ENCODING_BASE64 && encoding != GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE &&
        encoding != GMIME_CONTENT_ENCODING_UUENCODE) {
        for (std::size_t at = 0; at < raw.size(); at += kDecodeStep)
            sink(raw.substr(at, kDecodeStep));
        return;
    }
    // FALSE makes the filter decode rather than encode.
    GMimeFilter* filter = g_mime_filter_basic_new(encoding, FALSE);
    const bool qp = encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE;
    std::string in;
    std::size_t at = 0;
    while (at < raw.size()) {
        in.clear();
        // Each round feeds the filter at most kDecodeStep bytes. The same filter is used for every
        // round, so it can carry a sequence split between rounds over to the next call.
        const std::size_t stop = std::min(raw.size(), at + kDecodeStep);
        while (at < stop) {
            const char c = raw[at++];
            in += c;
            if (qp && c == '=') {
                // Transport padding: blanks between a soft break's "=" and its
                // line end are dropped.
                std::size_t b = at;
                // Example: "=  \r\n" is fed as "=\r\n", a soft break. Blanks after "=" that are
                // not followed by a line end are kept.
                while (b < raw.size() && IsBlank(raw[b]))
                    ++b;
                if (b > at && b < raw.size() &&
                    (raw[b] == '\n' || (raw[b] == '\r' && b + 1 < raw.size() && raw[b + 1] == '\n')))
                    at = b;
            }
        }
        char* out = nullptr;
        std::size_t outLen = 0, outPrespace = 0;
        // out points into the filter's own buffer and is replaced by its next call, so the sink
        // has to copy whatever it keeps.
        g_mime_filter_filter(filter, in.data(), in.size(), 0, &out, &outLen, &outPrespace);
        if (outLen > 0)
            sink(std::string_view(out, outLen));
    }
    char* out = nullptr;
    std::size_t outLen = 0, outPrespace = 0;
    char none = 0;
    // Completing flushes whatever the filter still held back at the end.
    g_mime_filter_complete(filter, &none, 0, 0, &out, &outLen, &outPrespace);
    if (outLen > 0)
        sink(std::string_view(out, outLen));
    g_object_unref(filter);
}

}  // namespace message
