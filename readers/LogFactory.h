#pragma once
// The reader object for a detected log type.
#include <memory>

#include "model/mailcut.h"

// A becky for becky_log_type, a note for note_log_type, null for any other.
std::unique_ptr<mailcut> CreateLog(int logType);
