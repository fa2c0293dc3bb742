// Notes structured-text export: documents of item lines, a "$Revisions:"
// line, body lines, each document closed by a form-feed line.
#include <cstdio>
#include <ostream>
#include <string>

#include "LogGenerator.h"
#include "MailPlanner.h"
#include "SjisText.h"

namespace {

// "98/09/08 23:46:48"
std::string NotesDate(std::int64_t t, int tz)
{
    // Two-digit year, with the fields in the writer's zone.
    const CivilTime c = ToCivil(t, tz);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d:%02d", c.year % 100, c.month, c.day, c.hour, c.minute,
                  c.second);
    return buf;
}

}  // namespace

void GenerateNotesExport(std::ostream& out, const GenOptions& opt)
{
    const char* const eol = opt.crlf ? "\r\n" : "\n";
    MailPlanner planner(opt);
    Rng& rng = planner.Random();
    PlannedMail m;
    // The export opens with a form-feed line before the first document.
    std::string text = "\f";
    text += eol;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    for (std::size_t i = 0; i < opt.mails; ++i) {
        planner.Next(m);
        text.clear();
        // One date string fills PostedDate, DeliveredDate and $Revisions.
        const std::string date = NotesDate(m.time, m.tzMinutes);
        // The mail's own headers, kept in one item; Notes separates the
        // header lines by NUL bytes in some exports and by tabs in others.
        const char sep = rng.Chance(0.5) ? '\0' : '\t';
        text += "$AdditionalHeaders:  Received: from relay.example.ne.jp by mx.example.co.jp";
        text += sep;
        text += "Message-Id: <" + m.messageId + ">";
        if (!m.inReplyTo.empty()) {
            text += sep;
            text += "In-Reply-To: <" + m.inReplyTo + ">";
        }
        text += sep;
        text += "X-Mailer: Lotus Notes Release 4.6";
        text += eol;
        if (m.hasSubject) {
            text += "Subject:  ";
            text += m.subject;
            text += eol;
        }
        text += "PostedDate:  ";
        text += date;
        text += eol;
        text += "From:  ";
        // With a name, the sender reads name/address; otherwise the address stands alone.
        if (!m.fromName.empty()) {
            text += m.fromName;
            text += '/';
        }
        text += m.fromAddr;
        text += eol;
        text += "SendTo:  ";
        text += m.toAddr;
        text += eol;
        // In 20 % of mails a BlindCopyTo item repeats the recipient.
        if (rng.Chance(0.2)) {
            text += "BlindCopyTo:  ";
            text += m.toAddr;
            text += eol;
        }
        text += "Categories:  ";
        text += eol;
        text += "DeliveredDate:  ";
        text += date;
        text += eol;
        // $Revisions is the last item; the body lines follow it with no blank line between.
        text += "$Revisions:  ";
        text += date;
        text += eol;
        sjis::AppendBody(text, rng, m.bodyBytes, eol, m.quote, m.longLine);
        // The form-feed line closes the document, so each planned mail gives exactly one document.
        text += '\f';
        text += eol;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
}
