/*
 * Turns raw header values into UTF-8. Unfold joins folded lines, and Walk splits the result into
 * RFC 2047 encoded words and the raw runs between them. PrepareHeader writes each decoded word
 * again as a base64 UTF-8 word and converts raw runs, keeping the ASCII structure for GMime.
 * DecodeHeaderText joins the decoded text, drops blank-only runs between two words, and trims.
 */
#include "message/HeaderText.h"

#include <glib.h>

#include "message/Charset.h"
#include "message/GMimeLibrary.h"
#include "platform/core/EncodedWord.h"

namespace message {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool NeedsDecoding(std::string_view run)
{
    for (char c : run)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\x1B')
            return true;
    return false;
}

// Only a run holding an 8-bit byte or an ESC goes through the display rule; plain ASCII only needs
// validating.
std::string RawRun(std::string_view run)
{
    return NeedsDecoding(run) ? DisplayRuleToUtf8(run) : ValidUtf8(run);
}

std::string Trim(std::string s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (IsBlank(s[b])))
        ++b;
    while (e > b && (IsBlank(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Walks the value: calls word(decoded UTF-8) for every encoded word and
// raw(bytes) for the text between them, telling whether that text is only
// blanks between two encoded words.
template <typename Word, typename Raw>
void Walk(std::string_view v, Word word, Raw raw)
{
    std::size_t i = 0, runStart = 0;
    bool afterWord = false;
    while (i < v.size()) {
        // A '=?' that Parse rejects stays part of the raw run, and the scan moves on one byte.
        if (v[i] == '=' && i + 1 < v.size() && v[i + 1] == '?') {
            if (auto w = platform::EncodedWord::Parse(v, i)) {
                const std::string_view between = v.substr(runStart, i - runStart);
                // Before the first word afterWord is false, so leading blanks stay here and are
                // left to Trim.
                const bool blanks = afterWord && between.find_first_not_of(" \t") == std::string_view::npos;
                raw(between, blanks);
                word(ToUtf8(w->bytes, w->charset));
                i = runStart = w->end;
                afterWord = true;
                continue;
            }
        }
        ++i;
    }
    raw(v.substr(runStart), false);
}

}  // namespace

std::string Unfold(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        // CR LF is one break: the LF is skipped, so the blank test looks past it, as in "a\r\n b"
        // becoming "a b".
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            ++i;
        if (i + 1 < raw.size() && IsBlank(raw[i + 1]))
            continue;
        out += ' ';
    }
    return out;
}

std::string PrepareHeader(std::string_view rawValue)
{
    const std::string v = Unfold(rawValue);
    std::string out;
    out.reserve(v.size());
    Walk(
        v,
        [&](const std::string& text) {
            // Base64 keeps a comma, quote or bracket inside decoded text from being read as
            // address structure.
            gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
            out += "=?UTF-8?B?";
            out += b64;
            out += "?=";
            g_free(b64);
        },
        [&](std::string_view run, bool) { out += RawRun(run); });
    return out;
}

std::string DecodeHeaderText(std::string_view rawValue)
{
    const std::string v = Unfold(rawValue);
    std::string out;
    Walk(
        v, [&](const std::string& text) { out += text; },
        [&](std::string_view run, bool blanksBetweenWords) {
            if (!blanksBetweenWords)
                out += RawRun(run);
        });
    return Trim(std::move(out));
}

}  // namespace message
