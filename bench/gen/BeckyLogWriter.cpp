// Becky log: mails one after another, each a run of header lines, a blank
// line, the body and a line holding a single ".".
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>

#include "LogGenerator.h"
#include "MailPlanner.h"
#include "SjisText.h"

namespace {

// Indexed by CivilTime::wday, where ToCivil gives 0 for Sunday.
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexed by month - 1, as ToCivil gives months 1 to 12.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// One entry is drawn uniformly per mail for the X-Mailer line.
const char* const kMailers[] = {"Becky! ver. 2.05.10", "Becky! ver. 1.26.04", "Microsoft Outlook Express 5.50",
                                "Datula 1.51", "AL-Mail32 Version 1.12", "Mozilla 4.7 [ja] (Win98; I)"};

// "Thu, 10 Sep 1998 23:46:48 +0900" in one of the forms mailers write.
void AppendRfcDate(std::string& out, std::int64_t t, int tz, Rng& rng)
{
    const CivilTime c = ToCivil(t, tz);
    // The zone is built from the absolute offset so the sign is written once: tz = -420 gives a =
    // 420 and "-0700", and tz = 540 gives "+0900".
    const int a = tz < 0 ? -tz : tz;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d%02d", tz < 0 ? '-' : '+', a / 60, a % 60);
    char buf[80];
    // One draw picks the form: of 20 outcomes, 15 give the common form, 3 the padded day, 1 no day
    // name and 1 the old form, about 75, 15, 5 and 5 percent. Only an offset of 540 minutes is
    // written as a zone name in the old form.
    const std::uint64_t form = rng.Below(20);
    if (form < 15)  // the common form: day name, day without padding
        std::snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d %s", kDays[c.wday], c.day, kMonths[c.month - 1],
                      c.year, c.hour, c.minute, c.second, zone);
    else if (form < 18)  // a padded day
        std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %s", kDays[c.wday], c.day, kMonths[c.month - 1],
                      c.year, c.hour, c.minute, c.second, zone);
    else if (form < 19)  // no day name
        std::snprintf(buf, sizeof buf, "%d %s %04d %02d:%02d:%02d %s", c.day, kMonths[c.month - 1], c.year, c.hour,
                      c.minute, c.second, zone);
    else  // an old mailer: two-digit year, zone name
        std::snprintf(buf, sizeof buf, "%s, %02d %s %02d %02d:%02d:%02d %s", kDays[c.wday], c.day, kMonths[c.month - 1],
                      c.year % 100, c.hour, c.minute, c.second, tz == 540 ? "JST" : zone);
    out += buf;
}

// Writes one unfolded header line; the name carries its own separator, such as ": " or ": <".
void Line(std::string& out, const char* name, const std::string& value, const char* eol)
{
    out += name;
    out += value;
    out += eol;
}

}  // namespace

void GenerateBeckyLog(std::ostream& out, const GenOptions& opt)
{
    // Only the Varied shape is written below.
    if (opt.shape != GenShape::Varied) {
        GenerateRealisticBeckyLog(out, opt);
        return;
    }
    const char* const eol = opt.crlf ? "\r\n" : "\n";
    MailPlanner planner(opt);
    // Header choices draw from the planner's own generator, interleaved with its planning, so one
    // seed fixes every byte.
    Rng& rng = planner.Random();
    PlannedMail m;
    std::string text;
    std::string date;
    for (std::size_t i = 0; i < opt.mails; ++i) {
        planner.Next(m);
        text.clear();
        date.clear();
        // The date is formatted once per mail and reused in every Received line and in Date:, so
        // they agree.
        AppendRfcDate(date, m.time, m.tzMinutes, rng);

        std::string from;
        if (!m.fromName.empty())
            from = "\"" + m.fromName + "\" <" + m.fromAddr + ">";
        else
            from = m.fromAddr;

        // The first two mails start with From: so that the log is recognised
        // at its first terminator; later ones vary as real logs do.
        const bool receivedFirst = i >= 2 && rng.Chance(0.15);
        if (!receivedFirst)
            Line(text, "From: ", from, eol);
        // When Received comes first, at least one hop is written, so a Received line really opens
        // the mail; otherwise 0 to 2 hops follow From:.
        const std::uint64_t hops = receivedFirst ? 1 + rng.Below(3) : rng.Below(3);
        for (std::uint64_t h = 0; h < hops; ++h) {
            text += "Received: from relay";
            text += std::to_string(h + 1);
            text += ".example.ne.jp (relay.example.ne.jp [192.0.2.";
            text += std::to_string(rng.Range(1, 254));
            text += "]) by mx.example.co.jp (8.9.1/3.7W) with ESMTP id ";
            text += std::to_string(rng.Range(100000, 999999));
            text += "; ";
            text += date;
            text += eol;
        }
        if (receivedFirst) {
            Line(text, "Return-Path: <", m.fromAddr + ">", eol);
            Line(text, "From: ", from, eol);
        }
        Line(text, "Date: ", date, eol);
        Line(text, "To: ", m.toAddr, eol);
        if (m.hasSubject)
            Line(text, "Subject: ", m.subject, eol);
        // Spelling of the header: 12 in 20 "Message-Id", 7 in 20 "Message-ID", 1 in 20
        // "Message-id".
        const std::uint64_t idForm = rng.Below(20);
        text += idForm < 12 ? "Message-Id: <" : idForm < 19 ? "Message-ID: <" : "Message-id: <";
        text += m.messageId;
        text += '>';
        text += eol;
        if (!m.inReplyTo.empty()) {
            text += rng.Chance(0.85) ? "In-Reply-To: <" : "In-reply-to: <";
            text += m.inReplyTo;
            text += '>';
            text += eol;
        }
        if (!m.references.empty())
            Line(text, "References: ", m.references, eol);
        text += "X-Mailer: ";
        text += kMailers[rng.Below(std::size(kMailers))];
        text += eol;
        if (rng.Chance(0.3)) {
            text += "X-Sequence: ml-users ";
            text += std::to_string(rng.Range(1, 20000));
            text += eol;
        }
        text += "MIME-Version: 1.0";
        text += eol;
        text += "Content-Type: text/plain; charset=ISO-2022-JP";
        text += eol;
        text += "Content-Transfer-Encoding: 7bit";
        text += eol;
        text += eol;  // the blank line that begins the body
        sjis::AppendBody(text, rng, m.bodyBytes, eol, m.quote, m.longLine);
        // The "." line closes the mail; text is written whole and then reused for the next mail.
        text += '.';
        text += eol;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
}
