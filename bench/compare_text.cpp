// tavix-compare-text: decodes every subject, sender and body of the given
// logs through the decoding stacks of Tavix and lists where they differ:
//   message  the header block, tavix-cli show, the CSV and the search by
//            what is shown (message/Charset, HeaderText, MailAddresses:
//            iconv and GMime);
//   text     the mail-text module (text/).
// (The tree's and the text pane's Qt decoders were compared too until the
// module replaced them; docs/text-decoding.md has what was found.)
// Also the header values of the module's tests, as mailers wrote them.
//   tavix-compare-text [--examples N] LOG...
// Prints, per field, how many values each pair of stacks decodes alike and
// up to N (default 12) examples of every kind of difference.
#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "message/Charset.h"
#include "message/HeaderText.h"
#include "message/MailAddresses.h"
#include "message/ShownMail.h"
#include "readers/LogFactory.h"
#include "readers/LogType.h"
#include "text/Decode.h"
#include "text/HeaderText.h"
#include "text/LineText.h"

namespace {

std::string Shown(std::string_view bytes, std::size_t most = 160)
{
    std::string out;
    for (const char c : bytes.substr(0, most)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    if (bytes.size() > most)
        out += "...";
    return out;
}

// UTF-8 shown with its controls escaped.
std::string Text(std::string_view utf8, std::size_t most = 160)
{
    std::string out;
    std::size_t n = 0;
    for (const char c : utf8) {
        if (n++ >= most * 3) {
            out += "...";
            break;
        }
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view FirstLine(std::string_view s)
{
    return s.substr(0, s.find_first_of("\r\n"));
}

struct Difference {
    std::string input, a, b;
};

class Tally {
public:
    explicit Tally(std::size_t examples) : examples_(examples) {}

    // A difference where either side shows U+FFFD comes from bytes that
    // are no character (malformed input); the others show other characters.
    void Compare(const std::string& field, const std::string& pair, std::string_view input, const std::string& a,
                 const std::string& b)
    {
        ++counts_[field + "  " + pair].total;
        if (a == b)
            return;
        const bool malformed = a.find("\uFFFD") != std::string::npos || b.find("\uFFFD") != std::string::npos;
        const std::string name = field + "  " + pair + (malformed ? "  (malformed input)" : "  (characters)");
        Counts& c = counts_[name];
        ++c.differ;
        if (!seen_[name].insert({std::string(input), a + '\x01' + b}).second)
            return;
        std::vector<Difference>& list = differences_[name];
        if (list.size() < examples_)
            list.push_back({std::string(input), a, b});
        else
            ++c.unlisted;
    }

    void Print() const
    {
        for (const auto& [name, c] : counts_) {
            if (c.total)
                std::printf("%-32s %8zu values\n", name.c_str(), c.total);
            else
                std::printf("%-50s %6zu differ\n", name.c_str(), c.differ);
            const auto it = differences_.find(name);
            if (it == differences_.end())
                continue;
            for (const Difference& d : it->second)
                std::printf("    in:  %s\n    1st: %s\n    2nd: %s\n", Shown(d.input).c_str(), Text(d.a).c_str(),
                            Text(d.b).c_str());
            if (c.unlisted)
                std::printf("    (%zu more distinct)\n", c.unlisted);
        }
    }

private:
    struct Counts {
        std::size_t total = 0, differ = 0, unlisted = 0;
    };
    std::size_t examples_;
    std::map<std::string, Counts> counts_;
    std::map<std::string, std::vector<Difference>> differences_;
    std::map<std::string, std::set<std::pair<std::string, std::string>>> seen_;
};

std::string MessageSender(std::string_view from)
{
    const std::vector<message::MailAddress> list = message::ParseAddresses(from);
    if (list.empty())
        return {};
    return list.front().name.empty() ? list.front().address : list.front().name;
}

std::string MessageFrom(std::string_view from)
{
    return message::FormatAddresses(message::ParseAddresses(from));
}

std::string TextFrom(std::string_view from)
{
    std::string out;
    for (const mailtext::MailAddress& a : mailtext::DecodeAddressList(from)) {
        if (!out.empty())
            out += ", ";
        out += mailtext::FormatAddress(a);
    }
    return out;
}

void CompareSubject(Tally& t, std::string_view subject)
{
    const std::string text = mailtext::DecodeUnstructured(FirstLine(subject));
    const std::string msg = message::DecodeHeaderText(subject);
    t.Compare("subject", "message/text", subject, msg, text);
}

void CompareFrom(Tally& t, std::string_view from)
{
    const std::string text = mailtext::SenderName(FirstLine(from));
    const std::string msg = MessageSender(from);
    t.Compare("sender", "message/text", from, msg, text);
    t.Compare("from (all)", "message/text", from, MessageFrom(from), TextFrom(from));
}

void CompareBody(Tally& t, std::string_view body)
{
    const std::string text = mailtext::DisplayToUtf8(body);
    const std::string msg = message::DisplayRuleToUtf8(body);
    t.Compare("body", "message/text", body, msg, text);
}

// Header values of the module's tests, as mailers wrote them.
const char* const kSubjects[] = {
    "=?UTF-8?B?5pc=?= =?UTF-8?B?peacrA==?=",
    "=?ISO-2022-JP?B?GyRCRnw=?= =?ISO-2022-JP?B?S1wbKEI=?=",
    "=?UTF-8?B?5pel5pys==?=",
    "=?UTF-8?B?5pel 5pys?=",
    "=?iso-8859-1?Q?J\xfcrgen?=",
    "=?Shift_JIS?Q?\x93\xfa\x96{?=",
    "=?UTF-8?Q?100=?=",
    "=?UTF-7?Q?+ZeVnLA-_test?=",
    "=?UTF-16?B?//7lZSxn?=",
    "=?UTF-16BE?B?ZeVnLA==?=",
    "=?ISO-2022-JP?B?GyRCLSEhQRsoQg==?=",
    "=?X-UNKNOWN?B?GyRCJDMbKEI=?=",
    "Forma\xe7\xe3o",
    "\x1b$B$\"\x1b(B \x82\xa0",
};
const char* const kFroms[] = {
    "=?iso-8859-1?Q?J=FCrgen?= =?iso-8859-1?Q?_Schm=FCrgen?= <j@example.com>",
    "=?ISO-2022-JP?B?GyRCOzNFRBsoQiA=?= =?ISO-2022-JP?B?GyRCQkBPOhsoQg==?= <yamada@example.co.jp>",
    "=?UTF-8?B?5bGx55SwIOWkqumDjiA8dGFyb0BleGFtcGxlLmpwPg==?=",
    "andre@example.fr (=?ISO-8859-1?Q?Andr=E9?=)",
    "\"\x95\x5c\x8e\xa6\" <a@example.co.jp>",
    "Taro Yamada/Sales/Example@Example",
    "Yamada, Taro",
    "a@example.com, b@example.com",
};

}  // namespace

int main(int argc, char** argv)
{
    std::size_t examples = 12;
    std::vector<std::string> logs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--examples" && i + 1 < argc)
            examples = std::stoul(argv[++i]);
        else
            logs.push_back(arg);
    }
    Tally tally(examples);
    for (const char* s : kSubjects)
        CompareSubject(tally, s);
    for (const char* f : kFroms)
        CompareFrom(tally, f);
    // Every code page 932 pair, every JIS X 0208 and JIS X 0212 cell, each
    // on a line of its own: where the charset tables differ.
    std::string pairs, jis, jis0212;
    for (int lead = 0x80; lead < 0x100; ++lead)
        for (int trail = 0x40; trail < 0x100; ++trail)
            pairs += std::string("a") + static_cast<char>(lead) + static_cast<char>(trail) + "z\n";
    for (int c1 = 0x21; c1 < 0x7F; ++c1) {
        for (int c2 = 0x21; c2 < 0x7F; ++c2) {
            jis += std::string("\x1b$B") + static_cast<char>(c1) + static_cast<char>(c2) + "\x1b(B\n";
            jis0212 += std::string("\x1b$(D") + static_cast<char>(c1) + static_cast<char>(c2) + "\x1b(B\n";
        }
    }
    for (const std::string* table : {&pairs, &jis, &jis0212}) {
        for (std::size_t at = 0; at < table->size();) {
            const std::size_t lf = table->find('\n', at);
            CompareBody(tally, std::string_view(*table).substr(at, lf - at));
            at = lf + 1;
        }
    }
    for (const std::string& path : logs) {
        std::unique_ptr<mailcut> log = CreateLog(serch_log_type(path.c_str()));
        if (!log || !log->Read(path)) {
            std::fprintf(stderr, "tavix-compare-text: cannot read %s\n", path.c_str());
            return 1;
        }
        for (const MailLoginfo& m : log->Mails) {
            CompareSubject(tally, m.Subject);
            CompareFrom(tally, m.From);
            CompareBody(tally, m.Body);
        }
    }
    tally.Print();
    return 0;
}
