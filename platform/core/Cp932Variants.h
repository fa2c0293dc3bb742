#pragma once
// Input methods give some characters as Unicode code points that code page
// 932 holds only as a twin (WAVE DASH U+301C is 0x8160 there, which Windows
// reads as FULLWIDTH TILDE U+FF5E). A search word is mapped to the twins
// before it is encoded, on every system, so that it matches what the mail
// program wrote.
//
// Code page 932 also spells 396 characters with two or three byte pairs (the
// NEC selection of IBM extensions beside the IBM extensions, such as U+7E8A
// as ED40 and FA5C; row 2 symbols again in the NEC row 13, such as U+222A as
// 81BE and 879C; U+FFE2 as 81CA, EEF9 and FA54). The word search finds every
// spelling of such a character (model/WordMatcher.cpp).
#include <cstdint>
#include <span>

namespace platform {

// The code page 932 twin of a UTF-16 code unit, or the unit itself.
char16_t Cp932Twin(char16_t unit);

// Every byte pair code page 932 decodes to the same character as the pair
// code (lead byte * 256 + trail byte), code among them, ascending; empty when
// that character has one spelling only (or code is none).
std::span<const std::uint16_t> Cp932Spellings(std::uint16_t code);

}  // namespace platform
