#include "message/SafeFileName.h"

#include <array>
#include <cctype>

#include <glib.h>

#include "message/Charset.h"

namespace message {
namespace {

bool Reserved(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
           c == '<' || c == '>' || c == '|';
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension.
bool DeviceName(std::string_view name)
{
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && (stem.back() == ' '))
        stem.pop_back();
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::array<const char*, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (const char* n : kPlain)
        if (stem == n)
            return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

std::string SafeFileName(std::string_view nameIn, std::string_view fallback, std::size_t maxBytes)
{
    const std::string name = ValidUtf8(nameIn);
    // Only the last folder part counts: "../../x" and "C:\\a\\b" give their file name.
    std::size_t from = name.find_last_of("/\\");
    std::string_view last = std::string_view(name).substr(from == std::string::npos ? 0 : from + 1);
    std::string out;
    out.reserve(last.size());
    for (std::size_t at = 0; at < last.size();) {
        const unsigned char c = static_cast<unsigned char>(last[at]);
        if (c < 0x80) {
            out += Reserved(c) ? '_' : static_cast<char>(c);
            ++at;
            continue;
        }
        // The text is valid UTF-8 here: one whole character.
        const char* from = last.data() + at;
        const std::size_t size = static_cast<std::size_t>(g_utf8_next_char(from) - from);
        switch (g_unichar_type(g_utf8_get_char(from))) {
        case G_UNICODE_FORMAT:
            // Invisible characters that change how a name looks: bidi
            // controls make "invoice<U+202E>lmx.exe" show as "invoiceexe.xml".
            break;
        case G_UNICODE_CONTROL:             // C1 controls
        case G_UNICODE_LINE_SEPARATOR:      // U+2028
        case G_UNICODE_PARAGRAPH_SEPARATOR: // U+2029
            out += '_';
            break;
        default:
            out.append(from, size);
            break;
        }
        at += size;
    }
    // No leading blanks or dots (hidden files, ".", ".."), no trailing ones.
    const std::size_t b = out.find_first_not_of(". ");
    out = b == std::string::npos ? std::string() : out.substr(b);
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    if (out.size() > maxBytes) {
        // Keep the extension when it is short; cut between characters.
        const std::size_t dot = out.rfind('.');
        const std::string ext = dot != std::string::npos && out.size() - dot <= 16 ? out.substr(dot) : std::string();
        std::size_t cut = maxBytes > ext.size() ? maxBytes - ext.size() : 0;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out = out.substr(0, cut) + ext;
        while (!out.empty() && (out.back() == '.' || out.back() == ' '))
            out.pop_back();
    }
    if (DeviceName(out))
        out = "_" + out;
    if (out.empty())
        out = std::string(fallback);
    return out;
}

}  // namespace message
