#pragma once
// Format detection: looks at a file's lines from the top for the first
// characteristic pair of lines of either format.

constexpr int no_log_type = -1;     // cannot be opened, or neither format
constexpr int becky_log_type = 1;   // a "." line followed by a line with "From"
constexpr int note_log_type = 2;    // a form-feed line followed by a line with "$Addit"

#include <string>

class WorkProgress;

int serch_log_type(const char* fileName);

// The same, telling a file that cannot be read from one in neither format:
// readError is empty unless the file could not be opened or a read of it
// failed before the detection was decided, and then holds the system's
// text for it (the result is then no_log_type).
// progress (nullptr: nobody) is told the bytes read of the file's size;
// its cancel wish stops the detection with WorkCancelled. A file of
// neither format is read to its end.
int serch_log_type(const char* fileName, std::string& readError, WorkProgress* progress = nullptr);
