/*
 * Implements the mails command. The single FILE operand is parsed, the log is loaded and threaded
 * by LoadLog, and each entry of its Mails becomes one TAB-joined line through an OutputWriter. The
 * two numbers come first, then the seven text fields, escaped. Parse and load failures return
 * their exit codes before any output; otherwise the exit code comes from finishing the output.
 */
#include <memory>
#include <string>

#include "app/cli/CliCommon.h"
#include "app/cli/LogLoader.h"
#include "app/cli/OutputWriter.h"

namespace cli {
namespace {
const char kHelp[] =
    "usage: tavix-cli mails [--] FILE\n"
    "\n"
    "Loads FILE as a viewer does and writes one line per mail in thread order:\n"
    "Depth, ThreadNo, Date, MessageId, InReplyTo, References, From, Subject,\n"
    "Body, joined by TAB. Every text is escaped byte by byte: 0x5C as \\\\ (also\n"
    "as the second byte of a Shift-JIS character), TAB as \\t, LF as \\n, CR as\n"
    "\\r; all other bytes are written as they are. A log without mails writes\n"
    "nothing to standard output and exits 0.\n"
    "Exit 1: FILE cannot be read; exit 3: FILE is in neither log format.\n";
}

int RunMails(const Args& args)
{
    std::string file;
    if (const int done = ParseOneFile(args, "mails", kHelp, file); done >= 0)
        return done;
    std::unique_ptr<mailcut> log;
    std::string error;
    if (const LoadOutcome outcome = LoadLog(file, log, error); outcome != LoadOutcome::Loaded)
        return ReportLoadFailure(file, outcome, error);
    OutputWriter out;
    for (const MailLoginfo& mail : log->Mails) {
        out.Append(std::to_string(mail.Depth));
        out.Append('\t');
        out.Append(std::to_string(mail.ThreadNo));
        // The texts are escaped so that a TAB or LF inside a Subject or Body cannot split the
        // columns or lines; Depth and ThreadNo need no escaping.
        for (const MailText* text : {&mail.Date, &mail.MessageId, &mail.InReplyTo, &mail.References,
                                        &mail.From, &mail.Subject, &mail.Body}) {
            out.Append('\t');
            out.Escaped(*text);
        }
        out.Append('\n');
    }
    return EndRun(FinishOutput(out));
}

}  // namespace cli
