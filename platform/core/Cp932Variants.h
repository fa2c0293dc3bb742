#pragma once
// Input methods give some characters as Unicode code points that code page
// 932 holds only as a twin (WAVE DASH U+301C is 0x8160 there, which Windows
// reads as FULLWIDTH TILDE U+FF5E). A search word is mapped to the twins
// before it is encoded, on every system, so that it matches what the mail
// program wrote.

namespace platform {

// The code page 932 twin of a UTF-16 code unit, or the unit itself.
char16_t Cp932Twin(char16_t unit);

}  // namespace platform
