#pragma once
// An HTML part as the plain text a mail program shows for it, through
// libxml2's HTML parser: paragraphs, line breaks, list items and table
// rows as lines, entities decoded, scripts, styles and the head left out,
// white space collapsed as a browser does.
// The parser's SAX events are turned into text as they come (no tree: the
// memory is the text). Its work stays linear in the size whatever the
// markup: past 128 open elements a fresh parser reads on (libxml2 looks
// through every open element for each end tag), and a tag is cut after 256
// attributes (libxml2 compares each with those before it).
#include <string>
#include <string_view>

namespace message {

// html: UTF-8. Returns UTF-8 with LF line ends.
std::string HtmlToText(std::string_view html);

}  // namespace message
