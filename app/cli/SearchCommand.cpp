/*
 * Implements the search command. The arguments are parsed with no command-specific options, the
 * FILEs are opened and ticked in an OpenLogs, the search steps run in the order given, and the
 * hits are written as tree lines followed by a count line. Refused files are reported while
 * opening but do not change the exit code, which comes from finishing the output.
 */
#include "app/cli/CliCommon.h"
#include "app/cli/LogLoader.h"
#include "app/cli/OutputWriter.h"
#include "app/cli/SearchOptions.h"

namespace cli {
namespace {
const char kHelp[] =
    "usage: tavix-cli search [--shown] [--new W | --and W | --or W]... [--] FILE...\n"
    "\n"
    "Opens the FILEs in order as the open command does (a path text equal to\n"
    "one already open, a file that cannot be read and a file in neither format\n"
    "are reported on standard error and left out), all of them ticked, then\n"
    "runs each search option in the order given over all open files:\n"
    "  --new W, --new=W   new search: the hit threads become those containing W\n"
    "  --and W, --and=W   keep only the hit threads that also contain W\n"
    "  --or W,  --or=W    add the threads containing W to the hits\n"
    "W is UTF-8 and is converted to code page 932; a word that is not valid\n"
    "UTF-8 or holds a character code page 932 cannot hold matches nothing.\n"
    "ASCII letters match regardless of case. Writes the tree text of every\n"
    "mail of every hit thread (files in opening order), then the line\n"
    "\"<n> Group HIT\" with the number of hit threads. Exit 0; an empty word\n"
    "is a usage error (exit 2).\n"
    "\n"
    "  --shown           every word is searched in what the viewer shows instead:\n"
    "                    the decoded subject, the senders, To and Cc (names and\n"
    "                    addresses), the text shown and the attachment names, in\n"
    "                    whatever charset and transfer encoding the mail uses.\n"
    "                    Word and text are compared after Unicode NFKC with full\n"
    "                    case folding (full-width POS = POS = pos, half-width\n"
    "                    katakana = katakana, A-umlaut = a-umlaut); a word is\n"
    "                    found within one line, never across a line break. A\n"
    "                    word that normalises to nothing (U+FEFF alone) or is not\n"
    "                    valid UTF-8 is a usage error.\n";

}  // namespace

int RunSearch(const Args& args)
{
    SearchArgs parsed;
    // An empty own-option list makes every option other than --new, --and, --or, --shown and
    // --help a usage error; -1 means the command runs.
    if (const int done = ParseSearchArgs(args, "search", kHelp, {}, parsed); done >= 0)
        return done;
    session::OpenLogs logs;
    OpenAllTicked(parsed.files, logs);
    RunSearches(parsed, logs);

    OutputWriter out;
    // The hit list points at mails owned by logs, so logs must stay alive until the lines are
    // written.
    const session::HitList hits = logs.Hits();
    for (const MailLoginfo* mail : hits.Mails)
        out.TreeLine(*mail);
    // The count line is written even when nothing hit, as "0 Group HIT".
    out.Append(std::to_string(hits.Threads));
    out.Append(" Group HIT\n");
    return EndRun(FinishOutput(out));
}

}  // namespace cli
