#include "message/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <string>

namespace message {
namespace {

bool Is(const xmlNode* n, const char* name)
{
    return n->name && xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool Skipped(const xmlNode* n)
{
    return Is(n, "script") || Is(n, "style") || Is(n, "head") || Is(n, "title");
}

bool Block(const xmlNode* n)
{
    static const char* const kBlocks[] = {"p",     "div",   "h1",   "h2",      "h3",    "h4",  "h5",
                                          "h6",    "ul",    "ol",   "li",      "table", "tr",  "blockquote",
                                          "pre",   "hr",    "dl",   "dt",      "dd",    "address", "center",
                                          "form",  "section", "article", "header", "footer", "body"};
    for (const char* name : kBlocks)
        if (Is(n, name))
            return true;
    return false;
}

// Collects text: runs of white space become one space (inside <pre> kept),
// blocks start and end on lines of their own.
class TextSink {
public:
    void Text(const char* s, bool pre)
    {
        for (; *s; ++s) {
            const char c = *s;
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

}  // namespace

std::string HtmlToText(std::string_view html)
{
    // libxml2 sets itself up once, before any thread parses.
    static const bool ready = (xmlInitParser(), true);
    (void)ready;
    if (html.size() > static_cast<std::size_t>(INT_MAX))
        html = html.substr(0, INT_MAX);
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                        HTML_PARSE_NONET | HTML_PARSE_NOBLANKS | XML_PARSE_HUGE);
    // HUGE lifts libxml2's limits on depth and text size, which would
    // otherwise end the document early; its parser and our walk keep no
    // stack frame per level, and the mail's size bounds the work.
    if (doc == nullptr)
        return {};
    TextSink sink;
    // A walk with no recursion: the depth of the markup is the sender's choice.
    xmlNode* n = xmlDocGetRootElement(doc);
    int preDepth = 0;
    while (n) {
        bool descend = false;
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content)
                sink.Text(reinterpret_cast<const char*>(n->content), preDepth > 0);
        } else if (n->type == XML_ELEMENT_NODE && !Skipped(n)) {
            if (Is(n, "br"))
                sink.Break();
            else if (Is(n, "hr")) {
                sink.BlockEdge();
                sink.Text("----------------------------------------", false);
                sink.BlockEdge();
            } else if (Is(n, "img")) {
                if (xmlChar* alt = xmlGetProp(n, reinterpret_cast<const xmlChar*>("alt"))) {
                    if (*alt) {
                        sink.Text("[", false);
                        sink.Text(reinterpret_cast<const char*>(alt), false);
                        sink.Text("]", false);
                    }
                    xmlFree(alt);
                }
            } else {
                if (Block(n))
                    sink.BlockEdge();
                if (Is(n, "li"))
                    sink.Text("・", false);
                if (Is(n, "td") || Is(n, "th"))
                    sink.Cell();
                if (Is(n, "pre"))
                    ++preDepth;
                descend = n->children != nullptr;
            }
        }
        if (descend) {
            n = n->children;
            continue;
        }
        // Leaving n and every ancestor whose last child we were.
        while (n) {
            if (n->type == XML_ELEMENT_NODE && !Skipped(n)) {
                if (Is(n, "pre"))
                    --preDepth;
                if (Block(n) || Is(n, "p"))
                    sink.BlockEdge();
                if (Is(n, "p") || (n->name && n->name[0] == 'h' && n->name[1] >= '1' && n->name[1] <= '6' && !n->name[2]))
                    sink.Break();
            }
            if (n->next) {
                n = n->next;
                break;
            }
            n = n->parent;
            if (n && n->type == XML_DOCUMENT_NODE)
                n = nullptr;
            else if (n && n->type == XML_HTML_DOCUMENT_NODE)
                n = nullptr;
        }
    }
    xmlFreeDoc(doc);
    return sink.Take();
}

}  // namespace message
