#pragma once
// The display rule of mail text belongs to the mail-text module
// (text/TextCharset.h); these names stay for the message layer until it
// decodes through the module too.
#include "text/TextCharset.h"

namespace platform {

using mailtext::ClassifyText;
using mailtext::IsJisDesignation;
using mailtext::TextCharset;

}  // namespace platform
