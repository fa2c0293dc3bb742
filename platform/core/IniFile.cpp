/*
 * Reads and edits ini text without building a structure from it. Every call loads the whole file
 * as one string; LineScanner cuts a byte range into lines, Classify names each line a header, a
 * key or other, and FindSection and FindKey locate the first copy of a section or key as offsets.
 * Writes splice new text at those offsets through SetKey and EraseKeys, so bytes outside the
 * changed lines stay as they were. Offsets are searched afresh before each change, since every
 * edit shifts the text after it.
 */
#include "platform/core/IniFile.h"

#include <climits>
#include <cstring>
#include <unordered_set>

#include "platform/core/AtomicFile.h"

namespace platform {
namespace {

// ---- looking at the text -------------------------------------------------

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char FoldAscii(char c)
{
    // Only ASCII letters fold; every other byte, UTF-8 included, must match exactly.
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// Only spaces and tabs are removed; a CR at the line end is already cut off by LineScanner.
std::string_view Trim(std::string_view s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// One line of the file: [begin, end) is its content without the line end
// (a CR before the LF belongs to the line end), next is where the next line
// begins (the file's size after the last line).
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

enum class LineKind { Other, Header, Key };

struct LineInfo {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name of a header, key name of a key line
    std::string_view value;  // raw text after "=" of a key line
};

class LineScanner {
public:
    LineScanner(std::string_view text, std::size_t from, std::size_t to)
        : text_(text), pos_(from), to_(to) {}

    // memchr finds the next LF within [pos_, to_); a last line without LF ends at to_. For
    // example, "a\r\nb" gives begin 0, end 1, next 3, then begin 3, end 4, next 4.
    bool Next(Line& line)
    {
        if (pos_ >= to_)
            return false;
        line.begin = pos_;
        const void* nl = std::memchr(text_.data() + pos_, '\n', to_ - pos_);
        if (nl) {
            line.end = std::size_t(static_cast<const char*>(nl) - text_.data());
            line.next = line.end + 1;
        } else {
            line.end = to_;
            line.next = to_;
        }
        // The end > begin test keeps an empty line from looking before its own start.
        if (line.end > line.begin && text_[line.end - 1] == '\r')
            --line.end;
        pos_ = line.next;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_;
    std::size_t to_;
};

LineInfo Classify(std::string_view text, const Line& line)
{
    LineInfo info;
    std::string_view content = text.substr(line.begin, line.end - line.begin);
    std::string_view t = Trim(content);
    // The test uses the trimmed text, so indented ";" comments are skipped as well.
    if (t.empty() || t.front() == ';')
        return info;
    // A name without a closing "]" is the rest of the line, so "[ Mail" names "Mail".
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        std::size_t close = inner.find(']');
        if (close != std::string_view::npos)
            inner = inner.substr(0, close);
        info.kind = LineKind::Header;
        info.name = Trim(inner);
        return info;
    }
    // The key is split at the first "="; the value keeps its blanks for ValueAsRead. A line "=x"
    // has an empty key and is no key.
    std::size_t eq = content.find('=');
    if (eq == std::string_view::npos)
        return info;
    std::string_view key = Trim(content.substr(0, eq));
    if (key.empty())
        return info;
    info.kind = LineKind::Key;
    info.name = key;
    info.value = content.substr(eq + 1);
    return info;
}

// Where the first copy of a section stands.
struct SectionSpan {
    bool found = false;
    std::size_t headerBegin = 0;
    std::size_t bodyBegin = 0;  // after the header line
    std::size_t bodyEnd = 0;    // where the next section's header begins
    bool laterCopy = false;     // the section stands again further down
};

// bodyEnd is the next header of any name. Without lookForLaterCopy the scan stops there; with it,
// the scan goes on only to learn whether the same name stands again.
SectionSpan FindSection(std::string_view text, std::string_view section, bool lookForLaterCopy)
{
    section = Trim(section);
    SectionSpan span;
    LineScanner scan(text, 0, text.size());
    Line line;
    bool inside = false;
    while (scan.Next(line)) {
        // Only header lines matter here; skip key lines cheaply.
        std::size_t b = line.begin;
        while (b < line.end && IsBlank(text[b]))
            ++b;
        if (b >= line.end || text[b] != '[')
            continue;
        LineInfo info = Classify(text, line);
        // The first header after the found one closes its body, whatever its name.
        if (inside) {
            span.bodyEnd = line.begin;
            inside = false;
            if (!lookForLaterCopy)
                return span;
        }
        if (SameName(info.name, section)) {
            if (!span.found) {
                span.found = true;
                span.headerBegin = line.begin;
                span.bodyBegin = line.next;
                inside = true;
            } else {
                span.laterCopy = true;
                return span;
            }
        }
    }
    // The section runs to the end of the file.
    if (inside)
        span.bodyEnd = text.size();
    return span;
}

// The first key line of the given name within a section's body.
std::optional<std::pair<Line, LineInfo>> FindKey(std::string_view text, const SectionSpan& span,
                                                 std::string_view key)
{
    key = Trim(key);
    // Only the body of the first copy is scanned, so a key of the same name in a later copy or
    // another section is never found.
    LineScanner scan(text, span.bodyBegin, span.bodyEnd);
    Line line;
    while (scan.Next(line)) {
        LineInfo info = Classify(text, line);
        if (info.kind == LineKind::Key && SameName(info.name, key))
            return std::make_pair(line, info);
    }
    return std::nullopt;
}

std::string ValueAsRead(std::string_view raw)
{
    std::string_view v = Trim(raw);
    // Quotes come off only as a matching pair: "a" in double quotes gives a, a value that opens
    // with ' and closes with " stays as it is, and a lone quote stays because its size is 1.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string LineEndOf(std::string_view text)
{
    // Only the first line end decides. A file without any LF, the empty file included, gets LF.
    std::size_t nl = text.find('\n');
    if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r')
        return "\r\n";
    return "\n";
}

// ---- changing the text ---------------------------------------------------

void SetKey(std::string& text, std::string_view section, std::string_view key,
            const std::string& value, const std::string& nl)
{
    section = Trim(section);
    key = Trim(key);
    const std::string keyLine = std::string(key) + "=" + value;
    SectionSpan span = FindSection(text, section, false);
    // A line end is added first when the last line lacks one, so the new header never joins that
    // line.
    if (!span.found) {
        if (!text.empty() && text.back() != '\n')
            text += nl;
        text += "[" + std::string(section) + "]" + nl + keyLine + nl;
        return;
    }
    if (auto found = FindKey(text, span, key)) {
        const Line& line = found->first;
        // Only the content up to end is replaced, so the line's own CR LF or LF stays.
        text.replace(line.begin, line.end - line.begin, keyLine);
        return;
    }
    // Append after the last line of the section that is not blank, so blank
    // lines before the next section stay where they are.
    std::size_t insertAt = span.bodyBegin;
    LineScanner scan(text, span.bodyBegin, span.bodyEnd);
    Line line;
    // A section holding only blank lines keeps insertAt at bodyBegin.
    while (scan.Next(line))
        if (!Trim(std::string_view(text).substr(line.begin, line.end - line.begin)).empty())
            insertAt = line.next;
    std::string insert = keyLine + nl;
    // When the last line of the section is the last line of the file and has no LF, insertAt is
    // the file size. A line end then goes first so that the key starts a line of its own.
    if (insertAt > 0 && text[insertAt - 1] != '\n')
        insert = nl + insert;
    text.insert(insertAt, insert);
}

void EraseKeys(std::string& text, const std::string& section)
{
    SectionSpan span = FindSection(text, section, true);
    if (!span.found)
        return;
    // Erasing up to bodyEnd removes comments and blank lines of the body too. With a later copy
    // the header stays, so that copy stays shadowed.
    if (span.laterCopy)
        text.erase(span.bodyBegin, span.bodyEnd - span.bodyBegin);
    else
        text.erase(span.headerBegin, span.bodyEnd - span.headerBegin);
}

}  // namespace

IniWriteError::IniWriteError(const std::string& fileName, const std::string& reason)
    : std::runtime_error("Unable to write to " + fileName + " (" + reason + ")"),
      fileName_(fileName)
{
}

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string IniFile::Load() const
{
    return ReadWholeFile(fileName_);
}

void IniFile::Store(const std::string& text) const
{
    // A returned reason means the write failed and the old file stands; the thrown error carries
    // the file name.
    if (std::optional<std::string> reason = ReplaceFileContent(fileName_, text))
        throw IniWriteError(fileName_, *reason);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const
{
    const std::string text = Load();
    SectionSpan span = FindSection(text, section, false);
    if (!span.found)
        return def;
    if (auto found = FindKey(text, span, key))
        return ValueAsRead(found->second.value);
    return def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    const std::string text = Load();
    SectionSpan span = FindSection(text, section, false);
    if (!span.found)
        return def;
    auto found = FindKey(text, span, key);
    if (!found)
        return def;
    // A value such as "12x" or "3000000000" gives def.
    return ParseInteger(ValueAsRead(found->second.value)).value_or(def);
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const
{
    std::vector<std::string> keys;
    // Going through ReadSectionValues gives both calls the same rule for repeated keys.
    for (auto& kv : ReadSectionValues(section))
        keys.push_back(std::move(kv.first));
    return keys;
}

IniFile::KeyValues IniFile::ReadSectionValues(const std::string& section) const
{
    KeyValues values;
    const std::string text = Load();
    SectionSpan span = FindSection(text, section, false);
    if (!span.found)
        return values;
    std::unordered_set<std::string> seen;
    LineScanner scan(text, span.bodyBegin, span.bodyEnd);
    Line line;
    while (scan.Next(line)) {
        LineInfo info = Classify(text, line);
        if (info.kind != LineKind::Key)
            continue;
        std::string folded(info.name);
        for (char& c : folded)
            c = FoldAscii(c);
        // Repeats are found by the folded name, so "Key" and "KEY" count as one and the first
        // stands.
        if (seen.insert(std::move(folded)).second)
            values.emplace_back(std::string(info.name), ValueAsRead(info.value));
    }
    return values;
}

bool IniFile::SectionExists(const std::string& section) const
{
    return FindSection(Load(), section, false).found;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const std::string text = Load();
    SectionSpan span = FindSection(text, section, false);
    // FindKey runs only when the section was found.
    return span.found && FindKey(text, span, key).has_value();
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value)
{
    WriteStrings(section, {{key, value}});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteStrings(const std::string& section, const KeyValues& values)
{
    std::string text = Load();
    // The line end is taken before any change, so every key added in one call shares it.
    const std::string nl = LineEndOf(text);
    const std::string before = text;
    // Each SetKey searches the text as the previous one left it, so a key given twice ends with
    // its last value and a missing section is created only once.
    for (const auto& [key, value] : values)
        SetKey(text, section, key, value, nl);
    // When every value already matched, nothing is stored and the file stays untouched.
    if (text != before)
        Store(text);
}

void IniFile::EraseSection(const std::string& section)
{
    // With no values, the file is stored only when the section was there to erase.
    ReplaceSection(section, {});
}

void IniFile::ReplaceSection(const std::string& section, const KeyValues& values)
{
    std::string text = Load();
    const std::string nl = LineEndOf(text);
    const std::string before = text;
    // A section that stood once is removed whole, so the SetKey calls append it anew at the end of
    // the file. Where a later copy kept the first header, the keys fill the emptied first copy in
    // place.
    EraseKeys(text, section);
    for (const auto& [key, value] : values)
        SetKey(text, section, key, value, nl);
    if (text != before)
        Store(text);
}

void IniFile::SetWriteFaultAfterBytes(std::optional<std::size_t> bytes)
{
    SetReplaceFaultAfterBytes(bytes);
}

std::optional<int> IniFile::ParseInteger(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // An empty text or a lone sign gives no number; blanks are refused too, since ValueAsRead has
    // trimmed them already.
    if (i == text.size())
        return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        // The bound is checked after every digit, so a long run of digits cannot overflow v.
        // INT_MAX + 1 still passes so that the magnitude of INT_MIN fits before the sign is
        // applied. The range check then refuses that magnitude without a "-".
        if (v > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return int(v);
}

}  // namespace platform
