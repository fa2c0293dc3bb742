/*
 * Builds a ShownMail from a Notes export. ReadNotesDocument reads the document line by line until
 * a line starting with "$Revisions:". It takes the first From, SendTo, CopyTo, PostedDate and
 * Subject item it meets, converting each by the display rule, or through the header-text decoder
 * for the subject. The separately kept body becomes the text with every CR removed. Names splits a
 * list item into name-only addresses at commas.
 */
#include "message/NotesDocument.h"

#include <string>

#include "message/Charset.h"
#include "message/HeaderText.h"

namespace message {
namespace {

std::string Trimmed(std::string s)
{
    // Only spaces and tabs are trimmed; a value of blanks alone gives an empty string.
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// A list item: names apart by commas, each shown as a name.
std::vector<MailAddress> Names(std::string_view value)
{
    std::vector<MailAddress> out;
    const std::string text = DisplayRuleToUtf8(value);
    std::size_t at = 0;
    // The test is <= so the piece after the last comma is read too. Empty pieces are dropped, so
    // "a, ,b," gives "a" and "b", and an empty item gives no names.
    while (at <= text.size()) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        std::string name = Trimmed(text.substr(at, comma - at));
        if (!name.empty())
            out.push_back({std::move(name), {}});
        at = comma + 1;
    }
    return out;
}

}  // namespace

ShownMail ReadNotesDocument(std::string_view document, std::string_view body)
{
    ShownMail mail;
    bool from = false, to = false, cc = false, date = false, subject = false;
    std::size_t at = 0;
    while (at < document.size()) {
        std::size_t end = document.find('\n', at);
        if (end == std::string_view::npos)
            end = document.size();
        std::string_view line = document.substr(at, end - at);
        at = end + 1;
        // Every CR at the end is stripped, so CR LF files match the item names just as LF files
        // do.
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.substr(0, 11) == "$Revisions:")
            break;
        // An item name is claimed only on its first line. A later line with the same name fails
        // every test below and is ignored.
        auto item = [&](std::string_view name, bool& taken) -> bool {
            if (taken || line.substr(0, name.size()) != name)
                return false;
            taken = true;
            return true;
        };
        if (item("From:", from))
            mail.from = Names(line.substr(5));
        else if (item("SendTo:", to))
            mail.to = Names(line.substr(7));
        else if (item("CopyTo:", cc))
            mail.cc = Names(line.substr(7));
        else if (item("PostedDate:", date))
            mail.date = Trimmed(DisplayRuleToUtf8(line.substr(11)));
        else if (item("Subject:", subject))
            mail.subject = DecodeHeaderText(line.substr(8));
    }
    std::string text = DisplayRuleToUtf8(body);
    std::string lf;
    lf.reserve(text.size());
    // Every CR goes, lone ones included, so a lone CR joins its lines rather than breaking them.
    for (char c : text)
        if (c != '\r')
            lf += c;
    mail.text = std::move(lf);
    return mail;
}

}  // namespace message
