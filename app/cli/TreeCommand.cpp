/*
 * Implements the tree command. After the single FILE operand is parsed and the log is loaded by
 * LoadLog, each entry of its Mails becomes one TreeLine of the output, in the order Mails holds
 * them. Parse and load failures return their exit codes before anything is written.
 */
#include <memory>
#include <string>

#include "app/cli/CliCommon.h"
#include "app/cli/LogLoader.h"
#include "app/cli/OutputWriter.h"

namespace cli {
namespace {
const char kHelp[] =
    "usage: tavix-cli tree [--] FILE\n"
    "\n"
    "Loads FILE as a viewer does (detect, read, thread) and writes its tree\n"
    "text: per mail in thread order one TAB per depth, the subject bytes (or\n"
    "\"non-title\" when empty), LF. A log without mails writes nothing to\n"
    "standard output (the viewer's message goes to standard error) and exits 0.\n"
    "Exit 1: FILE cannot be read; exit 3: FILE is in neither log format.\n";
}

int RunTree(const Args& args)
{
    std::string file;
    if (const int done = ParseOneFile(args, "tree", kHelp, file); done >= 0)
        return done;
    std::unique_ptr<mailcut> log;
    std::string error;
    if (const LoadOutcome outcome = LoadLog(file, log, error); outcome != LoadOutcome::Loaded)
        return ReportLoadFailure(file, outcome, error);
    OutputWriter out;
    for (const MailLoginfo& mail : log->Mails)
        out.TreeLine(mail);
    return EndRun(FinishOutput(out));
}

}  // namespace cli
