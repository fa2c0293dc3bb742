// tavix-cli show and source: one mail as a reader sees it, and its stored bytes.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/CliCommon.h"
#include "app/cli/LogLoader.h"
#include "app/cli/OutputWriter.h"
#include "message/StoredMail.h"
#ifdef TAVIX_HAVE_MESSAGE
#include "message/MailShow.h"
#endif
#include "readers/LogType.h"

namespace cli {
namespace {

[[maybe_unused]] const char kShowHelp[] =
    "usage: tavix-cli show [--] FILE N\n"
    "\n"
    "Writes the N-th mail of FILE (1-based, in the order of 'tavix-cli mails')\n"
    "as a reader sees it, in UTF-8 with LF line ends: the header lines From:,\n"
    "To:, Cc:, Date: and Subject: (each only where the mail has it; several\n"
    "addresses joined by \", \"), one line 'Attachment: NAME (TYPE, N bytes)' per\n"
    "attachment, an empty line, then the text a mail program shows (MIME parts,\n"
    "transfer encodings and charsets decoded; HTML made plain). Control\n"
    "characters other than TAB and LF are written as \\xHH (C1 ones as \\u00HH);\n"
    "in the header lines a line break is a space.\n"
    "Exit 1: FILE cannot be read or has changed since it was read; exit 2: N is\n"
    "not a mail of FILE; exit 3: FILE is in neither log format.\n";

const char kSourceHelp[] =
    "usage: tavix-cli source [--] FILE N\n"
    "\n"
    "Writes the stored bytes of the N-th mail of FILE (1-based, in the order of\n"
    "'tavix-cli mails'), unchanged: every header line, the body and the line that\n"
    "ends the mail in the log.\n"
    "Exit 1: FILE cannot be read or has changed since it was read; exit 2: N is\n"
    "not a mail of FILE; exit 3: FILE is in neither log format.\n";

// Parses "[--help] [--] FILE N". -1 when the command should run.
int ParseFileAndNumber(const Args& args, const char* command, const char* help, std::string& file,
                       std::string& number)
{
    const std::string hint = std::string("tavix-cli ") + command + " --help";
    std::vector<std::string> operands;
    bool optionsEnded = false;
    // Before "--", "--help" prints help at once, and any other argument of two or more bytes that
    // begins with '-' is refused. A negative N therefore becomes an operand only after "--"; a
    // lone "-" is always an operand.
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else if (!optionsEnded && arg == "--help")
            return PrintHelp(help);
        else if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
            return UsageError("unknown option '" + arg + "'", hint);
        else
            operands.push_back(arg);
    }
    // Exactly two operands are needed, FILE then N, in that order.
    if (operands.size() != 2)
        return UsageError(std::string(command) + ": FILE and N expected", hint);
    file = operands[0];
    number = operands[1];
    return -1;
}

// The mail numbered text (1-based) of the loaded log, or nullptr.
const MailLoginfo* MailNumbered(const mailcut& log, const std::string& text)
{
    std::size_t n = 0;
    // The whole text must be a decimal number from 1 to the mail count. "3x", "0", "+2" and a
    // value too large for size_t all give nullptr.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n == 0 || n > log.Mails.size())
        return nullptr;
    auto it = log.Mails.begin();
    // For "2", the iterator steps once from the first mail, giving the second.
    std::advance(it, static_cast<std::ptrdiff_t>(n - 1));
    return &*it;
}

int Run(const Args& args, bool source)
{
    const char* command = source ? "source" : "show";
    std::string file, number;
    if (const int done = ParseFileAndNumber(args, command, source ? kSourceHelp : kShowHelp, file, number);
        done >= 0)
        return done;
    session::OpenLogs logs;
    // A file that cannot be opened or loaded ends the run with the exit code OpenAndLoad returns.
    // Otherwise the file is the only entry, at index 0.
    if (const int refused = OpenAndLoad(logs, file); refused >= 0)
        return refused;
    const session::OpenLog& entry = logs[0];
    const MailLoginfo* mail = MailNumbered(*entry.Log, number);
    if (!mail) {
        // An N outside the mails is a usage error that names the valid range, and the run exits
        // with kExitUsage.
        UsageError(std::string(command) + ": '" + number + "' is not a mail of the file (1 to " +
                       std::to_string(entry.Log->Mails.size()) + ")",
                   std::string("tavix-cli ") + command + " --help");
        return EndRun(kExitUsage);
    }
    // Whether the log is a Becky log is passed to both readers along with the mail's stored range.
    const bool becky = entry.Type == becky_log_type;
    OutputWriter out;
    if (source) {
        // Streamed: the end is checked before a byte goes out, and a log
        // that changes while it is written is still told as changed.
        std::string error;
        // The log's Stamp lets the reader report Changed when the file differs from what was
        // loaded. Each part is buffered as it arrives.
        const message::StoredStatus status = message::StreamStoredMail(
            file, entry.Log->Stamp, mail->RangeStart, mail->RangeEnd, becky,
            [&out](std::string_view part) { out.Append(part); }, error);
        if (status == message::StoredStatus::CannotRead) {
            // Parts already handed to out are written before the report goes to standard error.
            out.Flush();
            ReportFile(file, "cannot be read: " + error);
            return EndRun(kExitCannotRead);
        }
        if (status == message::StoredStatus::Changed) {
            out.Flush();
            ReportFile(file, "has changed since it was read");
            return EndRun(kExitCannotRead);
        }
        return EndRun(FinishOutput(out));
    }
#ifdef TAVIX_HAVE_MESSAGE
    // Unlike source, the shown mail is built whole before anything is written, so its errors need
    // no flush.
    const message::MailShowing shown = message::ShowMail(file, entry.Log->Stamp, *mail, becky);
    if (shown.status == message::StoredStatus::CannotRead) {
        ReportFile(file, "cannot be read: " + shown.error);
        return EndRun(kExitCannotRead);
    }
    if (shown.status == message::StoredStatus::Changed) {
        ReportFile(file, "has changed since it was read");
        return EndRun(kExitCannotRead);
    }
    // Control characters escaped (a subject's ESC or BEL must not reach the
    // terminal); the text goes out in parts, cut between characters.
    std::string safe;
    message::AppendTerminalSafe(safe, message::ShownMailHead(shown.mail));
    out.Append(safe);
    const std::string_view text = shown.mail.text;
    // The text is escaped and appended in parts of at most 1 MiB, so the escaped copy stays
    // bounded.
    constexpr std::size_t kPart = std::size_t(1) << 20;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.size(), at + kPart);
        // The cut moves back over UTF-8 continuation bytes (10xxxxxx). If a three-byte character
        // starts one byte before the 1 MiB mark, end steps back one, so the character goes whole
        // into the next part.
        while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        // A part made only of continuation bytes would leave end at at; it is then cut at the full
        // length so that the loop always advances.
        if (end == at)
            end = std::min(text.size(), at + kPart);
        safe.clear();
        message::AppendTerminalSafe(safe, text.substr(at, end - at));
        out.Append(safe);
        at = end;
    }
    return EndRun(FinishOutput(out));
#else
    return EndRun(kExitUsage);
#endif
}

}  // namespace

#ifdef TAVIX_HAVE_MESSAGE
// RunShow exists only in builds with the message layer. RunSource is always built and needs only
// the stored bytes.
int RunShow(const Args& args) { return Run(args, false); }
#endif
int RunSource(const Args& args) { return Run(args, true); }

}  // namespace cli
