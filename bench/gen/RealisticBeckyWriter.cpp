// Becky logs shaped like a real mailbox: the header block real mail carries
// (Received, Return-Path, From, To, Subject, Date, Message-Id, In-Reply-To
// and References on replies, X-Mailer, MIME headers, a blank line), bodies
// of 3 to 40 lines of 4 to 12 words mixing ASCII and Shift-JIS, about 30 %
// new threads, 65 % replies to one of the last few hundred mails and 5 %
// replies to a mail that is not in the log. The short shape keeps the same
// header block with one or two body lines of 4 to 8 words.
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "LogGenerator.h"
#include "MailPlanner.h"
#include "Rng.h"
#include "SjisText.h"

namespace {

constexpr std::size_t kRecent = 300;  // replies answer one of the last kRecent mails

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMailers[] = {"Becky! ver. 2.05.10", "Microsoft Outlook Express 6.00.2900",
                                "Datula 1.51", "AL-Mail32 Version 1.13", "Thunderbird 2.0.0.9"};
const char* const kUsers[] = {"yamada", "tanaka", "sato", "suzuki", "takahashi", "ito",
                              "watanabe", "nakamura", "kobayashi", "kato", "info", "sales"};
const char* const kHosts[] = {"example.co.jp", "example.ne.jp", "example.com", "mail.example.or.jp"};
const char* const kAsciiWords[] = {
    "the",   "meeting", "server", "OK",     "please", "check", "file",    "update", "version", "2.05",
    "at",    "10:00",   "room",   "B",      "and",    "for",   "project", "test",   "result", "is",
    "on",    "Monday",  "send",   "report", "by",     "mail",  "thanks",  "FYI",    "ASAP",   "note",
    "data",  "backup",  "done",   "to",     "list",   "spec",  "draft",   "v1.2",   "NG",     "issue",
};

template <std::size_t N>
const char* Pick(Rng& rng, const char* const (&table)[N])
{
    return table[rng.Below(N)];
}

struct Recent {
    std::string id;
    std::string references;  // the References value of a reply to this mail
    std::string subject;     // the thread's subject, without "Re: "
};

void AppendDate(std::string& out, std::int64_t t)
{
    const CivilTime c = ToCivil(t, 540);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d +0900", kDays[c.wday], c.day,
                  kMonths[c.month - 1], c.year, c.hour, c.minute, c.second);
    out += buf;
}

void AppendAddress(std::string& out, Rng& rng)
{
    out += Pick(rng, kUsers);
    if (rng.Chance(0.4))
        out += std::to_string(rng.Range(1, 99));
    out += '@';
    out += Pick(rng, kHosts);
}

// One body line of `words` words, ASCII and Shift-JIS mixed, blank-separated.
void AppendBodyLine(std::string& out, Rng& rng, std::uint64_t words)
{
    for (std::uint64_t w = 0; w < words; ++w) {
        if (w > 0)
            out += ' ';
        out += rng.Chance(0.5) ? Pick(rng, kAsciiWords) : sjis::Word(rng);
    }
}

}  // namespace

void GenerateRealisticBeckyLog(std::ostream& out, const GenOptions& opt)
{
    const char* const eol = opt.crlf ? "\r\n" : "\n";
    const bool shortMails = opt.shape == GenShape::Short;
    Rng rng(opt.seed);
    std::vector<Recent> recent;
    recent.reserve(kRecent);
    std::int64_t clock = 1199145600 + static_cast<std::int64_t>(rng.Below(86400 * 30));  // January 2008
    std::string text, date, from, subject, references;
    for (std::size_t seq = 0; seq < opt.mails; ++seq) {
        clock += rng.Range(1, 300);
        // A sender's clock a little behind now and then: dates not quite in file order.
        const std::int64_t when = rng.Chance(0.02) ? clock - rng.Range(1, 3600) : clock;
        date.clear();
        AppendDate(date, when);
        from.clear();
        if (rng.Chance(0.8)) {
            from += '"';
            from += sjis::FamilyName(rng);
            from += ' ';
            from += sjis::GivenName(rng);
            from += "\" <";
            AppendAddress(from, rng);
            from += '>';
        } else {
            AppendAddress(from, rng);
        }
        char id[80];
        std::snprintf(id, sizeof id, "%08llx.%llx@example.jp", static_cast<unsigned long long>(seq),
                      static_cast<unsigned long long>(opt.seed));

        // Thread links. The first mail of a log always starts a thread.
        const double r = rng.Unit();
        const Recent* parent = nullptr;
        std::string lost;
        if (seq > 0 && r >= 0.30 && r < 0.95) {
            parent = &recent[rng.Below(recent.size())];
        } else if (seq > 0 && r >= 0.95) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "gone.%llx@old.example.jp", static_cast<unsigned long long>(seq));
            lost = buf;
        }
        subject.clear();
        references.clear();
        if (parent != nullptr) {
            subject = parent->subject;
            references = parent->references;
        } else {
            sjis::AppendSubject(subject, rng);
            if (!lost.empty())
                references = '<' + lost + '>';
        }

        // The first two mails begin with their From line, so that the log
        // is recognised at its first terminator; the others as real mail.
        const bool fromFirst = seq < 2;
        text.clear();
        if (fromFirst) {
            text += "From: ";
            text += from;
            text += eol;
        }
        text += "Received: from ";
        text += Pick(rng, kHosts);
        text += " ([192.0.2.";
        text += std::to_string(rng.Range(1, 254));
        text += "]) by mx.example.co.jp; ";
        text += date;
        text += eol;
        text += "Return-Path: <";
        AppendAddress(text, rng);
        text += '>';
        text += eol;
        if (!fromFirst) {
            text += "From: ";
            text += from;
            text += eol;
        }
        text += "To: ";
        AppendAddress(text, rng);
        text += eol;
        text += "Subject: ";
        if (parent != nullptr || !lost.empty())
            text += "Re: ";
        text += subject;
        text += eol;
        text += "Date: ";
        text += date;
        text += eol;
        text += "Message-Id: <";
        text += id;
        text += '>';
        text += eol;
        if (parent != nullptr || !lost.empty()) {
            text += "In-Reply-To: <";
            text += parent != nullptr ? parent->id : lost;
            text += '>';
            text += eol;
            text += "References: ";
            text += references;
            text += eol;
        }
        text += "X-Mailer: ";
        text += Pick(rng, kMailers);
        text += eol;
        text += "MIME-Version: 1.0";
        text += eol;
        text += "Content-Type: text/plain; charset=Shift_JIS";
        text += eol;
        text += eol;
        const std::uint64_t lines = shortMails ? 1 + rng.Below(2) : 3 + rng.Below(38);
        for (std::uint64_t l = 0; l < lines; ++l) {
            AppendBodyLine(text, rng, shortMails ? 4 + rng.Below(5) : 4 + rng.Below(9));
            text += eol;
        }
        text += '.';
        text += eol;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));

        // Remember the mail for replies; a reply carries the last two ids
        // of its parent's references and the parent's own id.
        Recent mine;
        mine.id = id;
        mine.subject = subject;
        std::size_t keep = 0, count = 0;
        for (std::size_t i = references.size(); i-- > 0;) {
            if (references[i] == '<' && ++count == 2) {
                keep = i;
                break;
            }
        }
        mine.references = references.substr(keep);
        if (!mine.references.empty())
            mine.references += ' ';
        mine.references += '<';
        mine.references += id;
        mine.references += '>';
        if (recent.size() < kRecent)
            recent.push_back(std::move(mine));
        else
            recent[seq % kRecent] = std::move(mine);
    }
}
