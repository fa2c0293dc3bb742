#pragma once
// A Notes document as a reader sees it. Notes exports have no MIME: the
// items From, SendTo (as To), CopyTo (as Cc), PostedDate and Subject, and
// the body as the reader stored it, all by the display rule.
#include <string_view>

#include "message/ShownMail.h"

namespace message {

// document: the document's stored bytes; body: the body the reader kept.
ShownMail ReadNotesDocument(std::string_view document, std::string_view body);

}  // namespace message
