// tavix-cli export: the mails of logs, or of their hit threads, as .eml
// files, one mbox file or a CSV list.
#include <string>

#include "app/cli/CliCommon.h"
#include "app/cli/OutputWriter.h"
#include "app/cli/SearchOptions.h"
#include "export/ExportList.h"
#include "export/MailExport.h"
#include "platform/core/Interrupt.h"

namespace cli {
namespace {

const char kHelp[] =
    "usage: tavix-cli export (--eml DIR | --mbox FILE | --csv FILE)\n"
    "                        [--shown] [--new W | --and W | --or W]... [--] FILE...\n"
    "\n"
    "Opens the FILEs as 'search' does and writes every mail of them (files in\n"
    "opening order, mails in thread order) or, when search options are given,\n"
    "every mail of every hit thread (the options and rules of 'search'):\n"
    "  --eml DIR    one file <date>_<subject>.eml per mail in the folder DIR:\n"
    "               the mail's stored bytes without the terminator line, CR LF\n"
    "               line ends; nothing there is ever replaced: a name already\n"
    "               taken (also by another program meanwhile) gets _2, _3, ...\n"
    "  --mbox FILE  one mbox file (mboxrd): a 'From ' line with the sender's\n"
    "               address and the date, the stored bytes with LF line ends,\n"
    "               lines matching '>*From ' with one more '>'\n"
    "  --csv FILE   a list, UTF-8 with a BOM, RFC 4180: log file, thread number,\n"
    "               depth, date, sender, To, subject, attachment names\n"
    "An mbox or CSV FILE that exists is replaced when it is a regular file (its\n"
    "permission bits kept); a folder, a symbolic link (never followed: name the\n"
    "file it points to), a device, a FIFO or a socket is refused. A Becky log's\n"
    "lines that start with '.' stay as stored. Files are written under a\n"
    "temporary name and put in place at the end: a failed or cancelled export\n"
    "(Ctrl+C, SIGTERM) leaves no half-written or temporary file. Writes\n"
    "\"<n> mails exported\" to standard output.\n"
    "Exit 0 done; 1 a FILE that is refused (missing, unreadable, in neither\n"
    "format, named twice: then nothing is written), an output that cannot be\n"
    "written, or a log that changed or cannot be read since it was loaded;\n"
    "2 a usage error; 128 + the signal's number when cancelled by SIGINT (130)\n"
    "or SIGTERM (143).\n";

}  // namespace

int RunExport(const Args& args)
{
    SearchArgs parsed;
    // The search parser also takes the three output options into parsed.own as option and value
    // pairs. A non-negative result means the run ends here, with help printed or a usage error.
    if (const int done = ParseSearchArgs(args, "export", kHelp, {"--eml", "--mbox", "--csv"}, parsed); done >= 0)
        return done;
    // Exactly one output is allowed. None, or two such as --eml with --csv, is a usage error.
    if (parsed.own.size() != 1)
        return UsageError("export: give one of --eml DIR, --mbox FILE, --csv FILE", "tavix-cli export --help");
    const std::string& option = parsed.own.front().first;
    const std::string& target = parsed.own.front().second;
    // Any option other than --eml or --mbox is taken as --csv.
    const mailexport::Format format = option == "--eml"    ? mailexport::Format::Eml
                                      : option == "--mbox" ? mailexport::Format::Mbox
                                                           : mailexport::Format::Csv;

    session::OpenLogs logs;
    // A positive count of refused files stops the export before anything is written.
    if (OpenAllTicked(parsed.files, logs) > 0) {
        // Half the named logs would pass for all of them.
        ReportFile(target, "not written: a FILE was refused");
        return EndRun(kExitCannotRead);
    }
    mailexport::ExportList list;
    // With no search steps, each ticked log is exported whole in opening order; unticked logs are
    // left out. Otherwise only the threads the searches hit are exported.
    if (parsed.steps.empty()) {
        for (std::size_t i = 0; i < logs.Count(); ++i)
            if (logs[i].Ticked)
                list.AddLog(logs[i]);
    } else {
        RunSearches(parsed, logs);
        list.AddHits(logs.Hits());
    }
    WorkProgress progress;
    mailexport::Result result;
    int signal = 0;
    {
        // The block limits the interrupt handling to the export itself. The signal number is read
        // before the guard goes out of scope.
        const platform::CancelOnInterrupt interrupt(progress);
        result = mailexport::Export(list.Items(), format, target, progress);
        signal = interrupt.Signal();
    }
    // Cancellation is checked before errors: SIGINT, number 2, gives exit 130.
    if (result.cancelled) {
        ReportFile(target, "not written: cancelled by signal " + std::to_string(signal));
        return EndRun(kExitSignalBase + signal);
    }
    if (!result.Ok()) {
        // The message names result.errorPath rather than target.
        ReportFile(result.errorPath, result.error);
        return EndRun(kExitCannotRead);
    }
    OutputWriter out;
    // The count line is the only standard output. It goes through OutputWriter, so a failed write
    // becomes exit 1.
    out.Append(std::to_string(result.mails) + " mails exported\n");
    // Each way out after the logs are opened goes through EndRun. Only the usage errors before
    // opening return directly.
    return EndRun(FinishOutput(out));
}

}  // namespace cli
