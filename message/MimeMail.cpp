#include "message/MimeMail.h"

#include <utility>
#include <vector>

#include "message/Charset.h"
#include "message/GMimeLibrary.h"
#include "message/HeaderText.h"
#include "message/HtmlText.h"
#include "message/MailAddresses.h"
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

GMimeMessage* Parse(std::string_view bytes)
{
    EnsureGMime();
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
    return g_mime_parser_construct_message(parser.get(), ParserOptions());
}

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
    GMimeDataWrapper* wrapper = g_mime_part_get_content(part);
    if (!wrapper)
        return {};
    Ref<GMimeStream> mem(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(wrapper, mem.get());
    GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem.get()));
    return std::string(reinterpret_cast<const char*>(array->data), array->len);
}

std::uint64_t ContentSize(GMimePart* part)
{
    GMimeDataWrapper* wrapper = g_mime_part_get_content(part);
    if (!wrapper)
        return 0;
    Ref<GMimeStream> null(g_mime_stream_null_new());
    g_mime_data_wrapper_write_to_stream(wrapper, null.get());
    return static_cast<std::uint64_t>(GMIME_STREAM_NULL(null.get())->written);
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
    const std::string bytes = Content(part);
    const char* charset = g_mime_object_get_content_type_parameter(o, "charset");
    std::string text = ToUtf8(bytes, charset ? charset : "");
    if (IsType(o, "text", "html"))
        return HtmlToText(text);
    return LfLines(text);
}

// Walks a message's parts in order, with an explicit stack.
class Walker {
public:
    ShownMail mail;
    std::vector<GMimePart*> attachmentParts;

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

    void AddAttachment(GMimePart* part)
    {
        GMimeObject* o = GMIME_OBJECT(part);
        MailAttachment a;
        if (const char* name = g_mime_part_get_filename(part))
            a.fileName = ValidUtf8(name);
        a.mediaType = MediaType(o);
        a.size = ContentSize(part);
        mail.attachments.push_back(std::move(a));
        attachmentParts.push_back(part);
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
                AddAttachment(part);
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
    GMimeMessage* message = Parse(bytes);
    if (!message) {
        ShownMail failed;
        failed.parsed = false;
        failed.text = LfLines(DisplayRuleToUtf8(bytes));
        return failed;
    }
    Walker walker;
    walker.Run(message);
    ShownMail out = std::move(walker.mail);
    g_object_unref(message);
    return out;
}

std::optional<std::string> AttachmentContent(std::string_view bytes, std::size_t index)
{
    GMimeMessage* message = Parse(bytes);
    if (!message)
        return std::nullopt;
    Walker walker;
    walker.Run(message);
    std::optional<std::string> out;
    if (index < walker.attachmentParts.size())
        out = Content(walker.attachmentParts[index]);
    g_object_unref(message);
    return out;
}

}  // namespace message
