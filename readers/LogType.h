#pragma once
// Format detection: looks at a file's lines from the top for the first
// characteristic pair of lines of either format.

constexpr int no_log_type = -1;     // cannot be opened, or neither format
constexpr int becky_log_type = 1;   // a "." line followed by a line with "From"
constexpr int note_log_type = 2;    // a form-feed line followed by a line with "$Addit"

int serch_log_type(const char* fileName);
