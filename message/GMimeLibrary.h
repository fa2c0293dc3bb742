#pragma once
// GMime is set up once per process, before its first use on any thread.
// The parser options every parse uses: lenient, and raw 8-bit header text
// taken as UTF-8 (the message layer turns every header into UTF-8 first).
#include <gmime/gmime.h>

namespace message {

void EnsureGMime();
GMimeParserOptions* ParserOptions();

}  // namespace message
