#pragma once
// Crafted mails of hostile shapes, made small here instead of committed as
// files: the message layer's tests run each on a small stack, and the
// benchmarks measure the large ones (bench/hostile_mail.cpp).
#include <cstddef>
#include <string>

namespace hostile {

// "To: g:g:...a@b.jp;;..." with depth nested groups, in a plain mail.
std::string NestedGroupsValue(std::size_t depth);
std::string NestedGroupsMail(std::size_t depth);
// The same header in a multipart mail (GMime parses it while building the
// message) and again in a forwarded message inside it.
std::string NestedGroupsMimeMail(std::size_t depth);
// Forwarded messages (message/rfc822) nested depth deep, "innermost" inside.
std::string NestedMessagesMail(std::size_t depth);
// Multiparts nested depth deep, word in the innermost text part.
std::string NestedMultipartsMail(std::size_t depth, const std::string& word);
// A From address with a comment nested depth deep, and a Content-Type with
// a parameter after a comment nested as deep.
std::string NestedCommentsMail(std::size_t depth);
// A display name of count escaped quotes ("\"\"..."), and as many quoted
// strings one after the other.
std::string NestedQuotesMail(std::size_t count);
// A text/plain part with count parameters (all names different).
std::string ManyParametersMail(std::size_t count);
// A mail of one HTML part.
std::string HtmlMail(const std::string& html);
// HTML of about bytes bytes: unclosed <div>s, then the word.
std::string UnclosedTagsHtml(std::size_t bytes, const std::string& word);
// HTML: 250 open <div>s, then about bytes bytes of end tags nothing opened.
std::string StrayEndTagsHtml(std::size_t bytes, const std::string& word);
// HTML: one tag of count attributes, then the word.
std::string ManyAttributesHtml(std::size_t count, const std::string& word);
// A multipart mail with a short text and a base64 attachment of size bytes.
std::string AttachmentMail(std::size_t size);

}  // namespace hostile
