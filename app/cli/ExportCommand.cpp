// tavix-cli export: the mails of logs, or of their hit threads, as .eml
// files, one mbox file or a CSV list.
#include <string>

#include "app/cli/CliCommon.h"
#include "app/cli/OutputWriter.h"
#include "app/cli/SearchOptions.h"
#include "export/ExportList.h"
#include "export/MailExport.h"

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
    "               line ends; a name already there gets _2, _3, ...\n"
    "  --mbox FILE  one mbox file (mboxrd): a 'From ' line with the sender's\n"
    "               address and the date, the stored bytes with LF line ends,\n"
    "               lines matching '>*From ' with one more '>'\n"
    "  --csv FILE   a list, UTF-8 with a BOM, RFC 4180: log file, thread number,\n"
    "               depth, date, sender, To, subject, attachment names\n"
    "A Becky log's lines that start with '.' stay as stored. Files are written\n"
    "under a temporary name and renamed at the end: a failed export leaves no\n"
    "half-written file. Writes \"<n> mails exported\" to standard output.\n"
    "Exit 0 done; 1 an output that cannot be written, or a log that changed\n"
    "or cannot be read since it was loaded; 2 a usage error.\n";

}  // namespace

int RunExport(const Args& args)
{
    SearchArgs parsed;
    if (const int done = ParseSearchArgs(args, "export", kHelp, {"--eml", "--mbox", "--csv"}, parsed); done >= 0)
        return done;
    if (parsed.own.size() != 1)
        return UsageError("export: give one of --eml DIR, --mbox FILE, --csv FILE", "tavix-cli export --help");
    const std::string& option = parsed.own.front().first;
    const std::string& target = parsed.own.front().second;
    const mailexport::Format format = option == "--eml"    ? mailexport::Format::Eml
                                      : option == "--mbox" ? mailexport::Format::Mbox
                                                           : mailexport::Format::Csv;

    session::OpenLogs logs;
    OpenAllTicked(parsed.files, logs);
    mailexport::ExportList list;
    if (parsed.steps.empty()) {
        for (std::size_t i = 0; i < logs.Count(); ++i)
            if (logs[i].Ticked)
                list.AddLog(logs[i]);
    } else {
        RunSearches(parsed, logs);
        list.AddHits(logs.Hits());
    }
    const mailexport::Result result = mailexport::Export(list.Items(), format, target, NoProgress());
    if (!result.Ok()) {
        ReportFile(result.errorPath, result.error);
        return EndRun(kExitCannotRead);
    }
    OutputWriter out;
    out.Append(std::to_string(result.mails) + " mails exported\n");
    return EndRun(FinishOutput(out));
}

}  // namespace cli
