#include "message/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace message {
namespace {

// More open elements than real mail nests (tables in quoted replies reach a
// few dozen): past this the parser starts afresh.
constexpr std::size_t kMaxOpen = 128;
// More attributes in one tag than any real one holds.
constexpr std::size_t kMaxAttributes = 256;

// Collects text: runs of white space become one space (inside <pre> kept),
// blocks start and end on lines of their own.
class TextSink {
public:
    void Text(std::string_view s, bool pre)
    {
        for (const char c : s) {
            if (pre) {
                Put(c);
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                space_ = true;
                continue;
            }
            if (space_ && !out_.empty() && out_.back() != '\n')
                out_ += ' ';
            space_ = false;
            out_ += c;
        }
    }
    void Break()  // a line break (<br>)
    {
        out_ += '\n';
        space_ = false;
    }
    void BlockEdge()  // the text goes on on a fresh line
    {
        if (!out_.empty() && out_.back() != '\n')
            out_ += '\n';
        space_ = false;
    }
    void Cell()  // table cells of a row apart by a tab
    {
        if (!out_.empty() && out_.back() != '\n')
            out_ += '\t';
        space_ = false;
    }
    void Put(char c)
    {
        out_ += c;
        space_ = false;
    }
    std::string Take()
    {
        while (!out_.empty() && (out_.back() == '\n' || out_.back() == ' '))
            out_.pop_back();
        if (!out_.empty())
            out_ += '\n';
        return std::move(out_);
    }

private:
    std::string out_;
    bool space_ = false;
};

// Turns libxml2's SAX events into text: no tree is built, so memory is the
// text itself and libxml2's stack of open element names.
// What an element is to the text, by its name (libxml2 gives names in
// lower case; any case is taken).
enum Kind : unsigned {
    kSkipped = 1,  // script, style, head, title: nothing inside is shown
    kBlock = 2,
    kBr = 4,
    kHr = 8,
    kImg = 16,
    kLi = 32,
    kCell = 64,
    kPre = 128,
    kParagraph = 256,  // p and h1-h6: an empty line after
};

unsigned KindOf(const char* name)
{
    struct Entry {
        std::string_view name;
        unsigned kind;
    };
    static const Entry kKinds[] = {
        {"p", kBlock | kParagraph}, {"div", kBlock},     {"h1", kBlock | kParagraph}, {"h2", kBlock | kParagraph},
        {"h3", kBlock | kParagraph}, {"h4", kBlock | kParagraph}, {"h5", kBlock | kParagraph},
        {"h6", kBlock | kParagraph}, {"ul", kBlock},     {"ol", kBlock},       {"li", kBlock | kLi},
        {"table", kBlock},           {"tr", kBlock},     {"blockquote", kBlock}, {"pre", kBlock | kPre},
        {"hr", kBlock | kHr},        {"dl", kBlock},     {"dt", kBlock},       {"dd", kBlock},
        {"address", kBlock},         {"center", kBlock}, {"form", kBlock},     {"section", kBlock},
        {"article", kBlock},         {"header", kBlock}, {"footer", kBlock},   {"body", kBlock},
        {"br", kBr},                 {"img", kImg},      {"td", kCell},        {"th", kCell},
        {"script", kSkipped},        {"style", kSkipped}, {"head", kSkipped},  {"title", kSkipped},
    };
    char lower[12];
    std::size_t n = 0;
    for (; name[n]; ++n) {
        if (n == sizeof lower)
            return 0;
        const char c = name[n];
        lower[n] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view key(lower, n);
    for (const Entry& e : kKinds)
        if (e.name == key)
            return e.kind;
    return 0;
}

// Turns libxml2's SAX events into text: no tree is built, so memory is the
// text itself and libxml2's stack of open element names.
class SaxText {
public:
    explicit SaxText(TextSink& sink) : sink_(sink) {}

    void Start(const char* name, const xmlChar** attrs)
    {
        ++depth_;
        const unsigned kind = KindOf(name);
        if (skip_ > 0 || (kind & kSkipped)) {
            ++skip_;
            return;
        }
        if (kind & kBr) {
            sink_.Break();
        } else if (kind & kHr) {
            sink_.BlockEdge();
            sink_.Text("----------------------------------------", false);
            sink_.BlockEdge();
        } else if (kind & kImg) {
            for (const xmlChar** a = attrs; a && a[0]; a += 2) {
                if (xmlStrcasecmp(a[0], reinterpret_cast<const xmlChar*>("alt")) == 0 && a[1] && *a[1]) {
                    sink_.Text("[", false);
                    sink_.Text(reinterpret_cast<const char*>(a[1]), false);
                    sink_.Text("]", false);
                    break;
                }
            }
        } else {
            if (kind & kBlock)
                sink_.BlockEdge();
            if (kind & kLi)
                sink_.Text("・", false);
            if (kind & kCell)
                sink_.Cell();
            if (kind & kPre)
                ++pre_;
        }
    }

    void End(const char* name)
    {
        if (depth_ > 0)
            --depth_;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        const unsigned kind = KindOf(name);
        if ((kind & kPre) && pre_ > 0)
            --pre_;
        if (kind & kBlock)
            sink_.BlockEdge();
        if (kind & kParagraph)
            sink_.Break();
    }

    void Characters(const xmlChar* text, int len)
    {
        if (skip_ == 0 && len > 0)
            sink_.Text(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(len)),
                       pre_ > 0);
    }

    // Open elements (libxml2's stack of names is as deep).
    std::size_t Depth() const { return depth_; }
    // A fresh parser knows nothing of what was open.
    void Restart() { depth_ = skip_ = pre_ = 0; }

private:
    TextSink& sink_;
    std::size_t depth_ = 0, skip_ = 0, pre_ = 0;
};

// The text with every tag cut after kMaxAttributes attributes (up to its
// '>'): libxml2 compares each attribute's name with every one before it in
// its tag, the square of the tag's size. Attributes are counted as libxml2
// reads them: a name outside a value, a value quoted only right after its
// '=' (blanks may stand between). Nothing when no tag has that many.
std::optional<std::string> WithAttributesCut(std::string_view html)
{
    std::optional<std::string> out;
    std::size_t copied = 0;  // html up to here is in out already
    std::size_t i = 0;
    const std::size_t n = html.size();
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; };
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while ((i = html.find('<', i)) != std::string_view::npos) {
        if (++i >= n || !letter(html[i]))
            continue;
        std::size_t attributes = 0;
        bool afterEquals = false, inName = false;
        while (i < n && html[i] != '>') {
            const char c = html[i];
            if (blank(c)) {
                inName = false;
                ++i;
                continue;
            }
            if (c == '=') {
                afterEquals = true;
                inName = false;
                ++i;
                continue;
            }
            if (afterEquals && (c == '"' || c == '\'')) {
                const std::size_t close = html.find(c, i + 1);
                i = close == std::string_view::npos ? n : close + 1;
                afterEquals = false;
                continue;
            }
            if (afterEquals) {  // an unquoted value, to the next blank or '>'
                while (i < n && !blank(html[i]) && html[i] != '>')
                    ++i;
                afterEquals = false;
                continue;
            }
            if (!inName) {
                inName = true;
                if (++attributes > kMaxAttributes) {
                    // The rest of this tag is not read.
                    if (!out)
                        out.emplace();
                    out->append(html.substr(copied, i - copied));
                    std::size_t gt = html.find('>', i);
                    i = copied = gt == std::string_view::npos ? n : gt;
                    break;
                }
            }
            ++i;
        }
    }
    if (out)
        out->append(html.substr(copied));
    return out;
}

// libxml2 reads the text through this, as from a file: no copy of it.
struct Reader {
    std::string_view prefix, rest;  // the prefix first
    static int Read(void* context, char* buffer, int len)
    {
        auto* self = static_cast<Reader*>(context);
        std::string_view& from = self->prefix.empty() ? self->rest : self->prefix;
        const std::size_t n = std::min(from.size(), static_cast<std::size_t>(len < 0 ? 0 : len));
        std::memcpy(buffer, from.data(), n);
        from.remove_prefix(n);
        return static_cast<int>(n);
    }
    static int Close(void*) { return 0; }
};

// One parse of html from offset `from`; returns where the next must start,
// or npos once the whole text is read. A parse that opens more elements
// than kMaxOpen stops there (libxml2 would otherwise look through its
// whole stack of open names for every end tag: the square of the size).
std::size_t ParseFrom(std::string_view html, std::size_t from, SaxText& text)
{
    htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
    if (!ctxt)
        return std::string_view::npos;
    // A parser that reads on from the middle starts inside a body, as the
    // text it reads stood: text there needs no paragraph of its own.
    const std::string_view prefix = from > 0 ? "<body>" : "";
    Reader reader{prefix, html.substr(from)};
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateIO(Reader::Read, Reader::Close, &reader, XML_CHAR_ENCODING_NONE);
    xmlParserInputPtr input = buffer ? xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE) : nullptr;
    if (!input) {
        if (buffer)
            xmlFreeParserInputBuffer(buffer);
        htmlFreeParserCtxt(ctxt);
        return std::string_view::npos;
    }
    inputPush(ctxt, input);
    struct State {
        SaxText* text;
        std::size_t stopAt = std::string_view::npos;
    } state{&text};
    ctxt->_private = &state;
    xmlSAXHandler sax{};
    sax.startElement = [](void* ctx, const xmlChar* name, const xmlChar** attrs) {
        auto* c = static_cast<htmlParserCtxtPtr>(ctx);
        auto* st = static_cast<State*>(c->_private);
        st->text->Start(reinterpret_cast<const char*>(name), attrs);
        if (st->text->Depth() > kMaxOpen && st->stopAt == std::string_view::npos) {
            const long consumed = xmlByteConsumed(c);
            st->stopAt = consumed < 0 ? std::string_view::npos - 1 : static_cast<std::size_t>(consumed);
            xmlStopParser(c);
        }
    };
    sax.endElement = [](void* ctx, const xmlChar* name) {
        static_cast<State*>(static_cast<htmlParserCtxtPtr>(ctx)->_private)->text->End(reinterpret_cast<const char*>(name));
    };
    sax.characters = [](void* ctx, const xmlChar* ch, int len) {
        static_cast<State*>(static_cast<htmlParserCtxtPtr>(ctx)->_private)->text->Characters(ch, len);
    };
    sax.cdataBlock = sax.characters;
    sax.ignorableWhitespace = [](void*, const xmlChar*, int) {};
    *ctxt->sax = sax;
    // The text is UTF-8 already: a <meta> charset must not switch it.
    htmlCtxtUseOptions(ctxt, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                                 HTML_PARSE_NOBLANKS | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE);
    ctxt->sax->ignorableWhitespace = sax.ignorableWhitespace;
    xmlSwitchEncoding(ctxt, XML_CHAR_ENCODING_UTF8);
    htmlParseDocument(ctxt);
    if (ctxt->myDoc)
        xmlFreeDoc(ctxt->myDoc);
    htmlFreeParserCtxt(ctxt);
    if (state.stopAt == std::string_view::npos || state.stopAt < prefix.size() ||
        from + state.stopAt - prefix.size() >= html.size())
        return std::string_view::npos;
    // Stopped in a start tag, at its '>' (or "/>"): on after it.
    std::size_t next = from + state.stopAt - prefix.size();
    if (html.substr(next, 2) == "/>")
        next += 2;
    else if (html.substr(next, 1) == ">")
        next += 1;
    return next;
}

}  // namespace

std::string HtmlToText(std::string_view html)
{
    // libxml2 sets itself up once, before any thread parses.
    static const bool ready = (xmlInitParser(), true);
    (void)ready;
    const std::optional<std::string> cut = WithAttributesCut(html);
    if (cut)
        html = *cut;
    TextSink sink;
    SaxText text(sink);
    // Once more elements are open than any real mail nests, the parser is
    // stopped and a fresh one reads on from there: the text goes on
    // unchanged, only what was open is forgotten.
    for (std::size_t at = 0; at < html.size();) {
        const std::size_t next = ParseFrom(html, at, text);
        text.Restart();
        if (next == std::string_view::npos || next <= at)
            break;
        at = next;
    }
    return sink.Take();
}

}  // namespace message
