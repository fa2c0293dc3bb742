#pragma once
// An HTML part as the plain text a mail program shows for it, through
// libxml2's HTML parser: paragraphs, line breaks, list items and table
// rows as lines, entities decoded, scripts, styles and the head left out,
// white space collapsed as a browser does.
#include <string>
#include <string_view>

namespace message {

// html: UTF-8. Returns UTF-8 with LF line ends.
std::string HtmlToText(std::string_view html);

}  // namespace message
