/*
 * Decodes mail header values to UTF-8: unstructured text, file names and address lists. The
 * Decoder cuts a value into raw runs and encoded words, reading the raw runs by one Rule chosen
 * from the whole value and the mail's declared charset. When joining, it drops the blanks between
 * adjacent words and decodes same-charset words as one byte string. For address lists, Lex turns
 * the pieces into tokens, and AddressReader splits them at commas and semicolons outside angle
 * brackets and reads each entry. SenderName first tries a one-pass reader for the two common
 * forms.
 */
#include "text/HeaderText.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/CharWalker.h"
#include "text/Charsets.h"
#include "text/Decode.h"
#include "text/EncodedWord.h"
#include "text/Utf8.h"

namespace mailtext {
namespace {

using detail::Family;
using detail::Resolved;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool AllBlank(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), IsBlank);
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsPlainAscii(std::string_view s)
{
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // ESC, SO and SI count as not plain: below 0x80, but they belong to ISO-2022-JP shifts.
        if (u >= 0x80 || u == 0x1B || u == 0x0E || u == 0x0F)
            return false;
    }
    return true;
}

// How the raw bytes of one value (those outside encoded words) are read.
struct Rule {
    enum class Kind : std::uint8_t { Jis, Utf8, Cp932, Declared } kind = Kind::Cp932;
    Resolved declared;  // Kind::Declared: the mail's charset
    // The charset the value is walked in to find encoded words: only an
    // "=?" of real ASCII starts one.
    TextCharset Walk() const
    {
        // Declared and Cp932 values are both walked as code page 932.
        return kind == Kind::Jis ? TextCharset::Iso2022Jp : kind == Kind::Utf8 ? TextCharset::Utf8 : TextCharset::Cp932;
    }
};

Rule RuleFor(std::string_view bytes, std::string_view mailCharset)
{
    Rule rule;
    // ClassifyText settles JIS and UTF-8 from the bytes alone. Only text it classes as code page
    // 932 may be read by the mail's declared charset.
    switch (ClassifyText(bytes)) {
    case TextCharset::Iso2022Jp:
        rule.kind = Rule::Kind::Jis;
        return rule;
    case TextCharset::Utf8:
        rule.kind = Rule::Kind::Utf8;
        return rule;
    case TextCharset::Cp932:
        break;
    }
    if (!mailCharset.empty() && !IsPlainAscii(bytes)) {
        const Resolved& declared = detail::Resolve(mailCharset);
        // A Japanese mail's raw bytes are code page 932 whatever it
        // declares; UTF-8 that is not well-formed is no UTF-8.
        if (declared.family == Family::Icu && declared.asciiSafe) {
            rule.kind = Rule::Kind::Declared;
            rule.declared = declared;
        }
    }
    return rule;
}

void AppendRaw(std::string_view bytes, const Rule& rule, std::string& out)
{
    switch (rule.kind) {
    case Rule::Kind::Jis:
        AppendDisplay(bytes, TextCharset::Iso2022Jp, out);
        return;
    case Rule::Kind::Utf8:
        AppendDisplay(bytes, TextCharset::Utf8, out);
        return;
    case Rule::Kind::Declared:
        detail::AppendLabelled(bytes, rule.declared, detail::DisplayRuleFallback(), out);
        return;
    case Rule::Kind::Cp932:
        break;
    }
    // Kind::Cp932 is the default when neither the bytes nor an ASCII-safe ICU label settles the
    // reading.
    AppendCp932(bytes, out);
}

// A value cut into raw text (already UTF-8) and encoded words.
struct Piece {
    bool word = false;
    std::string text;          // raw: the text; word: the word as written (as UTF-8)
    Resolved charset;          // word: its label
    std::string bytes;         // word: its decoded bytes
};

// Two words join only when both the family and the converter name match.
bool SameCharset(const Resolved& a, const Resolved& b) { return a.family == b.family && a.icu == b.icu; }

class Decoder {
public:
    explicit Decoder(std::string_view mailCharset) : mailCharset_(mailCharset) {}

    // The value (unfolded) as pieces; raw runs are read by the value's rule.
    std::vector<Piece> Split(std::string_view value) const
    {
        // The rule comes from the whole value, so every raw run between words shares one reading.
        const Rule rule = RuleFor(value, mailCharset_);
        std::vector<Piece> pieces;
        std::size_t rawStart = 0;
        // flush turns value[rawStart, end) into a raw piece. An empty range adds nothing, so two
        // words with nothing between them produce no empty piece, and two raw pieces are never
        // adjacent.
        const auto flush = [&](std::size_t end) {
            if (end <= rawStart)
                return;
            Piece raw;
            AppendRaw(value.substr(rawStart, end - rawStart), rule, raw.text);
            pieces.push_back(std::move(raw));
        };
        // In code page 932 and UTF-8 no "=" belongs to a double-byte
        // character: only a JIS value needs the walk.
        const bool walk = rule.kind == Rule::Kind::Jis;
        CharWalker walker(rule.Walk());
        for (std::size_t i = 0; i < value.size();) {
            // Outside JIS the scan jumps straight to each "=?" with find. When no word starts
            // there, i moves on by one byte.
            if (!walk) {
                const std::size_t at = value.find("=?", i);
                if (at == std::string_view::npos)
                    break;
                i = at;
            }
            // In JIS the walker steps every unit from the start so that its shift is right, and an
            // '=' counts only when it was stepped as real ASCII.
            const std::size_t len = walk ? walker.Step(value, i) : 1;
            if ((!walk || walker.LastWasAscii()) && value[i] == '=' && i + 1 < value.size() && value[i + 1] == '?') {
                if (std::optional<EncodedWord> w = EncodedWord::Parse(value, i)) {
                    const Resolved& charset = detail::Resolve(w->charset);
                    // A word whose label is empty or unknown stays in the raw run and is shown as
                    // written.
                    if (charset.family != Family::None && charset.family != Family::Unknown) {
                        flush(i);
                        Piece word;
                        word.word = true;
                        // As written, for where a word is no word (an
                        // address); 8-bit bytes of a Q word read as raw text.
                        AppendRaw(value.substr(i, w->end - i), rule, word.text);
                        word.charset = charset;
                        word.bytes = std::move(w->bytes);
                        pieces.push_back(std::move(word));
                        // Scanning and the next raw run resume after "?=". The walker does not
                        // step over the word, but Parse refuses control bytes, so the word holds
                        // no ESC, SO or SI that could change the shift.
                        i = rawStart = w->end;
                        continue;
                    }
                }
            }
            i += len;
        }
        // The tail after the last word, or the whole value when there is no word.
        flush(value.size());
        return pieces;
    }

    // The pieces as text: the blanks between two adjacent words dropped,
    // the bytes of adjacent words of one charset decoded together.
    void Append(const std::vector<Piece>& pieces, std::string& out) const
    {
        std::size_t k = 0;
        while (k < pieces.size()) {
            if (!pieces[k].word) {
                out += pieces[k].text;
                ++k;
                continue;
            }
            // A run of words with only blanks between them.
            std::string bytes = pieces[k].bytes;
            const Resolved* charset = &pieces[k].charset;
            std::size_t next = k + 1;
            for (;;) {
                std::size_t after = next;
                // At most one raw piece needs skipping, because raw pieces never follow one
                // another.
                if (after < pieces.size() && !pieces[after].word && AllBlank(pieces[after].text))
                    ++after;
                if (after >= pieces.size() || !pieces[after].word)
                    break;
                // A change of charset decodes the bytes gathered so far, so the blanks between the
                // two words are still dropped.
                if (!SameCharset(pieces[after].charset, *charset)) {
                    DecodeWords(bytes, *charset, out);
                    bytes.clear();
                    charset = &pieces[after].charset;
                }
                bytes += pieces[after].bytes;
                next = after + 1;
            }
            DecodeWords(bytes, *charset, out);
            // next still points at any blank piece after the last merged word, so those blanks are
            // printed as raw text.
            k = next;
        }
    }

    std::string Text(std::string_view value) const
    {
        std::string out;
        Append(Split(value), out);
        return out;
    }

private:
    void DecodeWords(std::string_view bytes, const Resolved& charset, std::string& out) const
    {
        // Bytes that do not fit their label: read as raw bytes of their own.
        const detail::Fallback raw{[](std::string_view b, std::string& o, const void* mail) {
                                       const std::string_view m = *static_cast<const std::string_view*>(mail);
                                       AppendRaw(b, RuleFor(b, m), o);
                                   },
                                   &mailCharset_};
        detail::AppendLabelled(bytes, charset, raw, out);
    }

    // A view: the Decoder must not outlive the string it was given.
    std::string_view mailCharset_;
};

// ---- address lists

struct Token {
    enum class Kind : std::uint8_t { Blank, Special, Atom, Quoted, Comment, Literal } kind;
    char special = 0;
    std::vector<Piece> content;  // Atom, Quoted, Comment, Literal: raw text (unquoted) and words
    bool HasWord() const
    {
        // An atom or quoted string holding a word cannot be part of an address (see IsAddrSpec).
        return std::any_of(content.begin(), content.end(), [](const Piece& p) { return p.word; });
    }
};

bool IsSpecial(char c)
{
    return c == '<' || c == '>' || c == '@' || c == ',' || c == ';' || c == ':' || c == '.';
}

// The length of the UTF-8 character at s[i] (1 for a byte that starts none).
std::size_t CharLength(std::string_view s, std::size_t i)
{
    char32_t cp;
    const std::size_t len =
        Utf8Sequence(reinterpret_cast<const unsigned char*>(s.data()) + i, s.size() - i, cp);
    return len ? len : 1;
}

// Walks the pieces' text character by character in four states. Outside quotes, comments and
// literals, an encoded word joins the atom being read or starts one. Inside them, a word becomes
// content of the open token.
std::vector<Token> Lex(const std::vector<Piece>& pieces)
{
    std::vector<Token> tokens;
    enum class State { Normal, Quoted, Comment, Literal } state = State::Normal;
    int depth = 0;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t open = kNone;  // the atom, quoted string, comment or literal being read
    // Appends to the last raw piece of the open token and starts a new piece after a word, so text
    // and words keep their order.
    const auto addText = [&](std::string_view text) {
        std::vector<Piece>& content = tokens[open].content;
        if (content.empty() || content.back().word)
            content.emplace_back();
        content.back().text += text;
    };
    const auto start = [&](Token::Kind kind) {
        tokens.push_back(Token{kind, 0, {}});
        open = tokens.size() - 1;
    };
    const auto inAtom = [&] { return open != kNone && tokens[open].kind == Token::Kind::Atom; };
    for (const Piece& piece : pieces) {
        if (piece.word) {
            if (state == State::Normal && !inAtom())
                start(Token::Kind::Atom);
            tokens[open].content.push_back(piece);
            continue;
        }
        const std::string_view s = piece.text;
        for (std::size_t i = 0; i < s.size();) {
            const char c = s[i];
            // Stepping by whole UTF-8 characters lets a backslash escape take one complete
            // character rather than one byte.
            const std::size_t len = CharLength(s, i);
            switch (state) {
            case State::Normal:
                if (IsBlank(c)) {
                    // A run of blanks, even across pieces, makes one Blank token, and it ends any
                    // atom.
                    if (tokens.empty() || tokens.back().kind != Token::Kind::Blank)
                        tokens.push_back(Token{Token::Kind::Blank, 0, {}});
                    open = kNone;
                } else if (c == '"') {
                    start(Token::Kind::Quoted);
                    state = State::Quoted;
                } else if (c == '(') {
                    start(Token::Kind::Comment);
                    state = State::Comment;
                    // Comments nest: '(' inside raises the depth and only the matching ')' closes.
                    // For example, "(a (b) c)" is one comment whose text is "a (b) c".
                    depth = 1;
                } else if (c == '[') {
                    start(Token::Kind::Literal);
                    state = State::Literal;
                } else if (IsSpecial(c)) {
                    tokens.push_back(Token{Token::Kind::Special, c, {}});
                    open = kNone;
                } else {
                    if (!inAtom())
                        start(Token::Kind::Atom);
                    addText(s.substr(i, len));
                }
                break;
            case State::Quoted:
            case State::Comment:
                // A backslash in a quoted string or comment drops itself and keeps the next
                // character as text, whatever it is. A backslash at the very end of a piece is
                // kept as text.
                if (c == '\\' && i + 1 < s.size()) {
                    const std::size_t next = CharLength(s, i + 1);
                    addText(s.substr(i + 1, next));
                    i += 1 + next;
                    continue;
                }
                if (state == State::Quoted && c == '"') {
                    state = State::Normal;
                    open = kNone;
                } else if (state == State::Comment && c == ')' && --depth == 0) {
                    state = State::Normal;
                    open = kNone;
                } else {
                    if (state == State::Comment && c == '(')
                        ++depth;
                    addText(s.substr(i, len));
                }
                break;
            case State::Literal:
                // Literals take no escapes: everything up to the first ']' is content.
                if (c == ']') {
                    state = State::Normal;
                    open = kNone;
                } else {
                    addText(s.substr(i, len));
                }
                break;
            }
            i += len;
        }
    }
    // An unclosed quote, comment or literal simply ends with the input, and its token keeps what
    // was read.
    return tokens;
}

// The raw text of pieces with every word as written (for addresses).
std::string Written(const std::vector<Piece>& pieces)
{
    // Raw pieces already hold words in their written form, so joining the texts gives the source
    // of a token.
    std::string out;
    for (const Piece& p : pieces)
        out += p.text;
    return out;
}

class AddressReader {
public:
    explicit AddressReader(std::string_view mailCharset) : decoder_(mailCharset) {}

    std::vector<MailAddress> Read(std::string_view value, bool again = true) const
    {
        const std::vector<Piece> pieces = decoder_.Split(value);
        const std::vector<Token> tokens = Lex(pieces);
        std::vector<MailAddress> out;
        bool anyAddress = false;
        std::size_t chunkStart = 0;
        bool inAngle = false;
        // Hands tokens [chunkStart, end) to Entry and moves past the separator at end.
        const auto chunk = [&](std::size_t end) {
            if (end > chunkStart)
                Entry(tokens, chunkStart, end, again, out, anyAddress);
            chunkStart = end + 1;
        };
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            const Token& t = tokens[k];
            if (t.kind != Token::Kind::Special)
                continue;
            if (t.special == '<')
                inAngle = true;
            else if (t.special == '>')
                inAngle = false;
            else if (!inAngle && (t.special == ',' || t.special == ';'))
                chunk(k);
            else if (!inAngle && t.special == ':' && GroupName(tokens, chunkStart, k))
                chunkStart = k + 1;  // a group: its name goes, its members follow
        }
        chunk(tokens.size());
        // When no entry had an address, the entries are discarded and the whole decoded value
        // becomes one name-only entry. For example, a value with no '@' anywhere gives one entry
        // holding its trimmed text.
        if (!anyAddress) {
            out.clear();
            std::string text(Trim(decoder_.Text(value)));
            if (!text.empty())
                out.push_back({std::move(text), {}});
        }
        return out;
    }

private:
    // Whether tokens [from, colon) can name a group: a phrase without "<" or "@".
    static bool GroupName(const std::vector<Token>& tokens, std::size_t from, std::size_t colon)
    {
        // Dots pass because a name such as "A. Person" has them. Any other special, such as '<' or
        // '@', means the ':' belongs to something else.
        for (std::size_t k = from; k < colon; ++k)
            if (tokens[k].kind == Token::Kind::Special && tokens[k].special != '.')
                return false;
        return true;
    }

    void Entry(const std::vector<Token>& tokens, std::size_t from, std::size_t to, bool again,
               std::vector<MailAddress>& out, bool& anyAddress) const
    {
        // With angle brackets, the phrase before '<' is the name, and the tokens up to '>' (or to
        // the chunk's end when there is none) are the address.
        std::size_t lt = to;
        for (std::size_t k = from; k < to; ++k) {
            if (tokens[k].kind == Token::Kind::Special && tokens[k].special == '<') {
                lt = k;
                break;
            }
        }
        if (lt < to) {
            std::size_t gt = lt + 1;
            while (gt < to && !(tokens[gt].kind == Token::Kind::Special && tokens[gt].special == '>'))
                ++gt;
            MailAddress a{Phrase(tokens, from, lt), Address(tokens, lt + 1, gt)};
            // An entry with neither name nor address, such as "<>", adds nothing. One with only a
            // name is kept but does not count as an address.
            if (a.address.empty() && a.name.empty())
                return;
            anyAddress = anyAddress || !a.address.empty();
            out.push_back(std::move(a));
            return;
        }
        // No angle brackets: an address with its comment, or no address.
        std::vector<std::size_t> core;
        std::optional<std::size_t> comment;
        for (std::size_t k = from; k < to; ++k) {
            // Only the first comment with non-empty decoded text is kept, and it becomes the name
            // of a bare address like "a@b (Name)".
            if (tokens[k].kind == Token::Kind::Comment) {
                if (!comment && !PhraseOf(tokens[k].content).empty())
                    comment = k;
            } else if (tokens[k].kind != Token::Kind::Blank) {
                core.push_back(k);
            }
        }
        // The tokens that are neither blanks nor comments must form local@domain, with no encoded
        // word in any of them.
        if (IsAddrSpec(tokens, core)) {
            MailAddress a;
            for (const std::size_t k : core)
                a.address += TokenText(tokens[k]);
            if (comment)
                a.name = PhraseOf(tokens[*comment].content);
            anyAddress = true;
            out.push_back(std::move(a));
            return;
        }
        // Not an address: the whole chunk read as a phrase becomes a name-only entry.
        std::string name = Phrase(tokens, from, to);
        if (name.empty())
            return;
        bool words = false;
        for (std::size_t k = from; k < to; ++k)
            words = words || tokens[k].HasWord();
        // A phrase that decodes to text with '@' means the address was inside encoded words, so
        // the decoded text is read again as a value. It is read with no mail charset, since that
        // text is already UTF-8. Its entries replace the phrase only if an address turns up.
        if (again && words && name.find('@') != std::string::npos) {
            // The words held the address: read their text as the value.
            std::vector<MailAddress> inner = AddressReader({}).Read(name, false);
            const bool found =
                std::any_of(inner.begin(), inner.end(), [](const MailAddress& a) { return !a.address.empty(); });
            if (found) {
                anyAddress = true;
                out.insert(out.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
                return;
            }
        }
        out.push_back({std::move(name), {}});
    }

    // local-part "@" domain: words (atoms or quoted strings) joined by
    // dots, then a domain of atoms joined by dots or a literal.
    static bool IsAddrSpec(const std::vector<Token>& tokens, const std::vector<std::size_t>& core)
    {
        const auto is = [&](std::size_t i, Token::Kind kind) { return tokens[core[i]].kind == kind; };
        const auto special = [&](std::size_t i, char c) {
            return is(i, Token::Kind::Special) && tokens[core[i]].special == c;
        };
        std::size_t i = 0;
        const std::size_t n = core.size();
        for (;;) {
            if (i >= n || !(is(i, Token::Kind::Atom) || is(i, Token::Kind::Quoted)) || tokens[core[i]].HasWord())
                return false;
            ++i;
            if (i < n && special(i, '.')) {
                ++i;
                continue;
            }
            break;
        }
        if (i >= n || !special(i, '@'))
            return false;
        ++i;
        if (i < n && is(i, Token::Kind::Literal))
            return i + 1 == n;
        for (;;) {
            if (i >= n || !is(i, Token::Kind::Atom) || tokens[core[i]].HasWord())
                return false;
            ++i;
            if (i == n)
                return true;
            if (!special(i, '.'))
                return false;
            ++i;
        }
    }

    static std::string TokenText(const Token& t)
    {
        switch (t.kind) {
        case Token::Kind::Blank: return " ";
        case Token::Kind::Special: return std::string(1, t.special);
        case Token::Kind::Atom: return Written(t.content);
        case Token::Kind::Quoted: return "\"" + Written(t.content) + "\"";
        case Token::Kind::Comment: return "(" + Written(t.content) + ")";
        case Token::Kind::Literal: return "[" + Written(t.content) + "]";
        }
        return {};
    }

    // The address inside angle brackets: its tokens without blanks and
    // comments, a source route ("@a,@b:") dropped.
    static std::string Address(const std::vector<Token>& tokens, std::size_t from, std::size_t to)
    {
        // from moves past the last ':' to drop a source route, so "@a,@b:x@y" keeps "x@y". Read
        // never splits at commas inside angle brackets, so the route arrives whole.
        for (std::size_t k = from; k < to; ++k)
            if (tokens[k].kind == Token::Kind::Special && tokens[k].special == ':')
                from = k + 1;
        std::string out;
        for (std::size_t k = from; k < to; ++k)
            if (tokens[k].kind != Token::Kind::Blank && tokens[k].kind != Token::Kind::Comment)
                out += TokenText(tokens[k]);
        // Blanks can reach out only through the raw text of the tokens themselves, which Trim
        // removes at the ends.
        return std::string(Trim(out));
    }

    // A phrase as a name: quotes gone, comments kept, every run of blanks
    // outside quotes one space, encoded words decoded.
    std::string Phrase(const std::vector<Token>& tokens, std::size_t from, std::size_t to) const
    {
        // Rebuilds pieces from the tokens: blanks, specials and the brackets of comments and
        // literals become raw text, and quoted strings lose their quotes. Words stay words, so
        // Append can join and decode them.
        std::vector<Piece> pieces;
        const auto raw = [&](std::string text) {
            if (pieces.empty() || pieces.back().word)
                pieces.emplace_back();
            pieces.back().text += text;
        };
        for (std::size_t k = from; k < to; ++k) {
            const Token& t = tokens[k];
            switch (t.kind) {
            case Token::Kind::Blank: raw(" "); break;
            case Token::Kind::Special: raw(std::string(1, t.special)); break;
            case Token::Kind::Comment: raw("("); break;
            case Token::Kind::Literal: raw("["); break;
            case Token::Kind::Atom:
            case Token::Kind::Quoted: break;
            }
            for (const Piece& p : t.content) {
                if (p.word)
                    pieces.push_back(p);
                else
                    raw(p.text);
            }
            if (t.kind == Token::Kind::Comment)
                raw(")");
            else if (t.kind == Token::Kind::Literal)
                raw("]");
        }
        std::string out;
        decoder_.Append(pieces, out);
        return std::string(Trim(out));
    }

    std::string PhraseOf(const std::vector<Piece>& content) const
    {
        std::string out;
        decoder_.Append(content, out);
        return std::string(Trim(out));
    }

    Decoder decoder_;
};

bool IsAtext(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// Atoms of atext joined by single dots.
bool IsDotAtom(std::string_view s)
{
    // For example, "a.b" passes, while ".a", "a.", "a..b" and "" fail.
    if (s.empty() || s.front() == '.' || s.back() == '.' || s.find("..") != std::string_view::npos)
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '.' || IsAtext(c); });
}

bool IsPlainAddress(std::string_view s)
{
    const std::size_t at = s.find('@');
    return at != std::string_view::npos && IsDotAtom(s.substr(0, at)) && IsDotAtom(s.substr(at + 1));
}

// The sender of the two commonest forms, a bare address and one mailbox
// "phrase <address>", read in one pass without the list; std::nullopt for
// anything else (comments, lists, groups, folds, odd addresses), which
// DecodeAddressList reads. It gives what the list's first entry gives.
std::optional<std::string> QuickSenderName(std::string_view raw, std::string_view mailCharset)
{
    // A folded value goes to the full reader.
    if (raw.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    const std::string_view v = Trim(raw);
    // A bare plain address with no encoded word is its own name.
    if (IsPlainAddress(v) && v.find("=?") == std::string_view::npos)
        return std::string(v);
    const Decoder decoder(mailCharset);
    std::vector<Piece> pieces = decoder.Split(v);
    std::vector<Piece> phrase;
    const auto add = [&](std::string_view text) {
        if (phrase.empty() || phrase.back().word)
            phrase.emplace_back();
        phrase.back().text += text;
    };
    std::string address;
    bool inQuote = false, inAngle = false, closed = false;
    bool lastBlank = false;  // the last character outside quotes was a blank
    for (Piece& piece : pieces) {
        if (piece.word) {
            // An encoded word inside or after the angle brackets is left to the full reader.
            if (inAngle || closed)
                return std::nullopt;
            phrase.push_back(std::move(piece));
            lastBlank = false;
            continue;
        }
        const std::string_view s = piece.text;
        for (std::size_t i = 0; i < s.size();) {
            const char c = s[i];
            const std::size_t len = CharLength(s, i);
            if (closed)
                return std::nullopt;  // something after the address
            if (inAngle) {
                if (c == '>')
                    closed = true;
                else if (c == '.' || c == '@' || IsAtext(c))
                    address += c;
                else
                    return std::nullopt;
            } else if (inQuote) {
                if (c == '\\' && i + 1 < s.size()) {
                    const std::size_t next = CharLength(s, i + 1);
                    add(s.substr(i + 1, next));
                    i += 1 + next;
                    continue;
                }
                if (c == '"')
                    inQuote = false;
                else
                    add(s.substr(i, len));
            } else if (c == '"') {
                inQuote = true;
            } else if (c == '<') {
                inAngle = true;
            } else if (IsBlank(c)) {
                // A run of blanks outside quotes is one space.
                if (!lastBlank)
                    add(" ");
            } else if (c == '(' || c == ')' || c == '[' || c == ']' || c == ',' || c == ';' || c == ':' || c == '@' ||
                       c == '>') {
                return std::nullopt;
            } else {
                add(s.substr(i, len));
            }
            // lastBlank is set only by a blank outside quotes and angle brackets, so "a  b" adds
            // one space; a word resets it.
            lastBlank = !inQuote && !inAngle && IsBlank(c);
            i += len;
        }
    }
    // With no '>', or with an address that is not dot-atom@dot-atom, the full reader decides.
    // Otherwise an empty decoded name falls back to the address.
    if (!closed || !IsPlainAddress(address))
        return std::nullopt;
    std::string name;
    decoder.Append(phrase, name);
    const std::string_view trimmed = Trim(name);
    return trimmed.empty() ? address : std::string(trimmed);
}

}  // namespace

std::string Unfold(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    // A CR, LF or CRLF followed by a space or tab is removed, and the blank stays. One not so
    // followed becomes a space. For example, "a\r\n b" and "a\r\nb" both give "a b".
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            ++i;
        if (i + 1 < raw.size() && (raw[i + 1] == ' ' || raw[i + 1] == '\t'))
            continue;
        out += ' ';
    }
    return out;
}

std::string DecodeHeaderValue(std::string_view raw, std::string_view mailCharset)
{
    // A value with line breaks is unfolded before decoding.
    if (raw.find_first_of("\r\n") != std::string_view::npos)
        return Decoder(mailCharset).Text(Unfold(raw));
    // Plain ASCII with no "=?" needs no decoding.
    if (IsPlainAscii(raw) && raw.find("=?") == std::string_view::npos)
        return std::string(raw);
    return Decoder(mailCharset).Text(raw);
}

std::string DecodeUnstructured(std::string_view raw, std::string_view mailCharset)
{
    if (raw.find_first_of("\r\n") == std::string_view::npos && IsPlainAscii(raw) &&
        raw.find("=?") == std::string_view::npos)
        return std::string(Trim(raw));
    std::string text = DecodeHeaderValue(raw, mailCharset);
    const std::string_view trimmed = Trim(text);
    // Skips a copy when there is nothing to trim.
    if (trimmed.size() == text.size())
        return text;
    return std::string(trimmed);
}

std::string DecodeFileName(std::string_view raw, std::string_view mailCharset)
{
    std::string value = Unfold(raw);
    std::string_view v = Trim(value);
    // A quoted value loses its quotes and escaping backslashes first, so encoded words inside the
    // quotes are still decoded.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        // The quoted pairs of a quoted value; the value is still raw bytes,
        // walked in its display charset so a trail byte is no backslash.
        const std::string_view inner = v.substr(1, v.size() - 2);
        std::string unquoted;
        CharWalker walker(ClassifyText(inner));
        for (std::size_t i = 0; i < inner.size();) {
            const std::size_t len = walker.Step(inner, i);
            // An ASCII backslash is dropped and the walk goes on at the next byte. A trail byte
            // 0x5C is not taken for a backslash, because the walker steps it as part of its
            // character.
            if (walker.LastWasAscii() && inner[i] == '\\' && i + 1 < inner.size()) {
                ++i;
                continue;
            }
            unquoted.append(inner.substr(i, len));
            i += len;
        }
        value = std::move(unquoted);
        v = value;
    }
    return std::string(Trim(Decoder(mailCharset).Text(v)));
}

std::vector<MailAddress> DecodeAddressList(std::string_view raw, std::string_view mailCharset)
{
    // Read is called with again=true, which permits one reread of addresses hidden in encoded
    // words.
    return AddressReader(mailCharset).Read(Unfold(raw));
}

std::string SenderName(std::string_view raw, std::string_view mailCharset)
{
    // The quick reader answers the common forms. Anything else takes the first entry of the full
    // list: its name, or else its address.
    if (std::optional<std::string> quick = QuickSenderName(raw, mailCharset))
        return std::move(*quick);
    const std::vector<MailAddress> list = DecodeAddressList(raw, mailCharset);
    return list.empty() ? std::string() : ListedName(list.front());
}

std::string FormatAddress(const MailAddress& a)
{
    // Either part empty gives the other alone; both present give "name <address>".
    if (a.name.empty())
        return a.address;
    if (a.address.empty())
        return a.name;
    return a.name + " <" + a.address + ">";
}

std::string ListedName(const MailAddress& a)
{
    return a.name.empty() ? a.address : a.name;
}

}  // namespace mailtext
