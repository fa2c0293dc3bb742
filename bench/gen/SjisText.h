#pragma once
// Shift-JIS (code page 932) text pieces for generated mails: words, names and
// whole body text. All bytes are written out here; nothing is converted.
#include <cstddef>
#include <string>

#include "Rng.h"

namespace sjis {

const char* Word(Rng& rng);        // a Japanese word
const char* FamilyName(Rng& rng);
const char* GivenName(Rng& rng);
extern const char* const kPeriod;  // "。"
extern const char* const kComma;   // "、"
extern const char* const kSpace;   // ideographic space

// Appends a subject of a few words (no line end).
void AppendSubject(std::string& out, Rng& rng);

// Appends body lines worth about `bytes` bytes, each ended by eol. Lines are
// short sentences of Japanese words, blank lines between paragraphs, some
// ASCII lines; `quote` adds a quoted block; `longLine` adds one line of
// several KB. No line is ever a lone "." and no line starts with a header name.
void AppendBody(std::string& out, Rng& rng, std::size_t bytes, const char* eol, bool quote, bool longLine);

}  // namespace sjis
