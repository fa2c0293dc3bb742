#include "platform/core/Cp932Variants.h"

#include <algorithm>

namespace platform {
namespace {
#include "platform/core/Cp932Spellings.inc"
}  // namespace

char16_t Cp932Twin(char16_t unit)
{
    switch (unit) {
    case 0x301C: return 0xFF5E;  // WAVE DASH -> FULLWIDTH TILDE
    case 0x2212: return 0xFF0D;  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    case 0x2014: return 0x2015;  // EM DASH -> HORIZONTAL BAR
    case 0x2016: return 0x2225;  // DOUBLE VERTICAL LINE -> PARALLEL TO
    case 0x00A2: return 0xFFE0;  // CENT SIGN -> FULLWIDTH CENT SIGN
    case 0x00A3: return 0xFFE1;  // POUND SIGN -> FULLWIDTH POUND SIGN
    case 0x00AC: return 0xFFE2;  // NOT SIGN -> FULLWIDTH NOT SIGN
    default: return unit;
    }
}

std::span<const std::uint16_t> Cp932Spellings(std::uint16_t code)
{
    const auto* end = std::end(kSpellingIndex);
    const auto* at = std::lower_bound(std::begin(kSpellingIndex), end, code,
                                      [](const auto& entry, std::uint16_t c) { return entry.code < c; });
    if (at == end || at->code != code)
        return {};
    const std::uint16_t* row = kSpellings[at->row];
    return {row, row[2] != 0 ? std::size_t(3) : std::size_t(2)};
}

}  // namespace platform
