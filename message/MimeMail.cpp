#include "message/MimeMail.h"

#include <functional>
#include <utility>
#include <vector>

#include "message/Charset.h"
#include "message/GMimeLibrary.h"
#include "message/HeaderText.h"
#include "message/HtmlText.h"
#include "message/MailAddresses.h"
#include "message/MimeStream.h"
#include "message/PlainMail.h"

namespace message {
namespace {

// A GObject reference released at the end of its scope.
template <typename T>
class Ref {
public:
    explicit Ref(T* p = nullptr) : p_(p) {}
    ~Ref()
    {
        if (p_)
            g_object_unref(p_);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_;
};

// A mail parsed by GMime from a stream over its own bytes (no copy); the
// message is released before the bytes it reads.
class Parsed {
public:
    explicit Parsed(std::string_view bytes) : bytes_(bytes)
    {
        EnsureGMime();
        Ref<GMimeStream> stream(bytes_.NewStream());
        Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
        g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
        message_ = g_mime_parser_construct_message(parser.get(), ParserOptions());
    }
    ~Parsed()
    {
        if (message_)
            g_object_unref(message_);
    }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;
    GMimeMessage* Message() const { return message_; }

private:
    MailBytes bytes_;
    GMimeMessage* message_ = nullptr;
};

// The raw value of the first header of that name, or nothing.
const char* RawHeader(GMimeObject* object, const char* name)
{
    GMimeHeaderList* list = g_mime_object_get_header_list(object);
    if (!list)
        return nullptr;
    GMimeHeader* header = g_mime_header_list_get_header(list, name);
    return header ? g_mime_header_get_raw_value(header) : nullptr;
}

std::vector<MailAddress> Addresses(GMimeObject* object, const char* name)
{
    const char* raw = RawHeader(object, name);
    return raw ? ParseAddresses(raw) : std::vector<MailAddress>();
}

std::string HeaderText(GMimeObject* object, const char* name)
{
    const char* raw = RawHeader(object, name);
    return raw ? DecodeHeaderText(raw) : std::string();
}

// The part's content with its transfer encoding undone.
std::string Content(GMimePart* part)
{
    std::string out;
    if (GMimeDataWrapper* wrapper = g_mime_part_get_content(part))
        DecodeContent(wrapper, [&out](std::string_view piece) { out.append(piece); });
    return out;
}

bool IsType(GMimeObject* o, const char* type, const char* subtype)
{
    GMimeContentType* ct = g_mime_object_get_content_type(o);
    return ct && g_mime_content_type_is_type(ct, type, subtype);
}

std::string MediaType(GMimeObject* o)
{
    GMimeContentType* ct = g_mime_object_get_content_type(o);
    if (!ct)
        return "application/octet-stream";
    const char* type = g_mime_content_type_get_media_type(ct);
    const char* sub = g_mime_content_type_get_media_subtype(ct);
    std::string out = std::string(type ? type : "application") + "/" + (sub ? sub : "octet-stream");
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ValidUtf8(out);
}

// A part is shown as text when it is text/plain or text/html and nothing
// marks it as an attachment.
bool ShownAsText(GMimePart* part)
{
    GMimeObject* o = GMIME_OBJECT(part);
    if (!IsType(o, "text", "plain") && !IsType(o, "text", "html"))
        return false;
    const char* disposition = g_mime_object_get_disposition(o);
    return !(disposition && g_ascii_strcasecmp(disposition, "attachment") == 0);
}

std::string PartText(GMimePart* part)
{
    GMimeObject* o = GMIME_OBJECT(part);
    const char* charset = g_mime_object_get_content_type_parameter(o, "charset");
    // Each form let go as soon as the next is made.
    std::string text = ToUtf8(Content(part), charset ? charset : "");
    if (IsType(o, "text", "html"))
        return HtmlToText(text);
    if (text.find('\r') == std::string::npos)
        return text;
    return LfLines(text);
}

// A multipart that GMime did not split although it names a boundary: past
// its nesting limit (1,024 levels) or with a boundary that never comes.
// What it holds stands in its prologue.
bool Unsplit(GMimeObject* o)
{
    if (!GMIME_IS_MULTIPART(o) || g_mime_multipart_get_count(GMIME_MULTIPART(o)) != 0)
        return false;
    const char* prologue = g_mime_multipart_get_prologue(GMIME_MULTIPART(o));
    return prologue && *prologue && g_mime_object_get_content_type_parameter(o, "boundary");
}

// An attachment's content in pieces: a part's decoded content, or what an
// unsplit multipart holds.
void WriteContent(GMimeObject* o, const std::function<void(std::string_view)>& sink)
{
    if (GMIME_IS_PART(o)) {
        if (GMimeDataWrapper* wrapper = g_mime_part_get_content(GMIME_PART(o)))
            DecodeContent(wrapper, sink);
    } else if (GMIME_IS_MULTIPART(o)) {
        if (const char* prologue = g_mime_multipart_get_prologue(GMIME_MULTIPART(o)))
            sink(prologue);
    }
}

// Walks a message's parts in order, with an explicit stack.
class Walker {
public:
    ShownMail mail;
    std::vector<GMimeObject*> attachmentParts;

    void Run(GMimeMessage* message)
    {
        GMimeObject* top = GMIME_OBJECT(message);
        mail.from = Addresses(top, "From");
        mail.to = Addresses(top, "To");
        mail.cc = Addresses(top, "Cc");
        mail.date = HeaderText(top, "Date");
        mail.subject = HeaderText(top, "Subject");
        if (GMimeObject* body = g_mime_message_get_mime_part(message))
            stack_.push_back({body, {}});
        while (!stack_.empty()) {
            Item item = stack_.back();
            stack_.pop_back();
            Visit(item);
        }
        DropTrailingBlankLines(mail.text);
    }

private:
    struct Item {
        GMimeObject* object = nullptr;
        std::string literal;  // text to add as it stands, when object is null
    };

    void AddText(const std::string& text)
    {
        if (text.empty())
            return;
        if (!mail.text.empty()) {
            if (mail.text.back() != '\n')
                mail.text += '\n';
            mail.text += '\n';
        }
        mail.text += text;
        if (mail.text.back() != '\n')
            mail.text += '\n';
    }

    void AddAttachment(GMimeObject* o)
    {
        MailAttachment a;
        if (GMIME_IS_PART(o))
            if (const char* name = g_mime_part_get_filename(GMIME_PART(o)))
                a.fileName = ValidUtf8(name);
        a.mediaType = MediaType(o);
        WriteContent(o, [&a](std::string_view piece) { a.size += piece.size(); });
        mail.attachments.push_back(std::move(a));
        attachmentParts.push_back(o);
    }

    // Children are pushed last first, so they come off the stack in order.
    void PushChildren(GMimeMultipart* multipart)
    {
        for (int i = g_mime_multipart_get_count(multipart) - 1; i >= 0; --i)
            stack_.push_back({g_mime_multipart_get_part(multipart, i), {}});
    }

    void Visit(const Item& item)
    {
        if (!item.object) {
            AddText(item.literal);
            return;
        }
        GMimeObject* o = item.object;
        if (Unsplit(o)) {
            // Shown as an attachment line, as GMime gives a forwarded
            // message past the limit (application/octet-stream).
            AddAttachment(o);
            return;
        }
        if (GMIME_IS_MULTIPART(o)) {
            GMimeMultipart* mp = GMIME_MULTIPART(o);
            if (IsType(o, "multipart", "alternative")) {
                // The plain text when there is one, else the HTML, else the
                // richest part (the last); the others are other forms of it.
                GMimeObject* chosen = nullptr;
                const int count = g_mime_multipart_get_count(mp);
                for (int i = 0; i < count && !chosen; ++i) {
                    GMimeObject* c = g_mime_multipart_get_part(mp, i);
                    if (GMIME_IS_PART(c) && IsType(c, "text", "plain") && ShownAsText(GMIME_PART(c)))
                        chosen = c;
                }
                for (int i = 0; i < count && !chosen; ++i) {
                    GMimeObject* c = g_mime_multipart_get_part(mp, i);
                    if (GMIME_IS_PART(c) && IsType(c, "text", "html") && ShownAsText(GMIME_PART(c)))
                        chosen = c;
                }
                if (!chosen && count > 0)
                    chosen = g_mime_multipart_get_part(mp, count - 1);
                if (chosen)
                    stack_.push_back({chosen, {}});
                return;
            }
            PushChildren(mp);
            return;
        }
        if (GMIME_IS_MESSAGE_PART(o)) {
            GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(o));
            if (!inner)
                return;
            GMimeObject* head = GMIME_OBJECT(inner);
            std::string block;
            auto line = [&](const char* name, const std::string& value) {
                if (!value.empty())
                    block += std::string(name) + ": " + value + "\n";
            };
            line("From", FormatAddresses(Addresses(head, "From")));
            line("To", FormatAddresses(Addresses(head, "To")));
            line("Cc", FormatAddresses(Addresses(head, "Cc")));
            line("Date", HeaderText(head, "Date"));
            line("Subject", HeaderText(head, "Subject"));
            // Its header lines, then its parts, then what follows it.
            if (GMimeObject* body = g_mime_message_get_mime_part(inner))
                stack_.push_back({body, {}});
            stack_.push_back({nullptr, "---------- 転送メッセージ ----------\n" + block});
            return;
        }
        if (GMIME_IS_PART(o)) {
            GMimePart* part = GMIME_PART(o);
            if (ShownAsText(part))
                AddText(PartText(part));
            else
                AddAttachment(o);
        }
    }

    std::vector<Item> stack_;
};

}  // namespace

ShownMail ReadMimeMail(std::string_view bytes)
{
    if (std::optional<ShownMail> plain = ReadPlainMail(bytes))
        return std::move(*plain);
    return ReadMimeMailByGMime(bytes);
}

ShownMail ReadMimeMailByGMime(std::string_view bytes)
{
    const Parsed parsed(bytes);
    if (!parsed.Message()) {
        ShownMail failed;
        failed.parsed = false;
        failed.text = LfLines(DisplayRuleToUtf8(bytes));
        return failed;
    }
    Walker walker;
    walker.Run(parsed.Message());
    return std::move(walker.mail);
}

bool WriteAttachmentContent(std::string_view bytes, std::size_t index,
                            const std::function<void(std::string_view)>& sink)
{
    const Parsed parsed(bytes);
    if (!parsed.Message())
        return false;
    Walker walker;
    walker.Run(parsed.Message());
    if (index >= walker.attachmentParts.size())
        return false;
    WriteContent(walker.attachmentParts[index], sink);
    return true;
}

std::optional<std::string> AttachmentContent(std::string_view bytes, std::size_t index)
{
    std::string out;
    if (!WriteAttachmentContent(bytes, index, [&out](std::string_view piece) { out.append(piece); }))
        return std::nullopt;
    return out;
}

}  // namespace message
