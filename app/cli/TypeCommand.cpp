/*
 * Implements the type command. The single FILE operand is passed to serch_log_type and the value
 * is written as one line, so the exit code comes only from parsing and from finishing the output.
 */
#include <string>

#include "app/cli/CliCommon.h"
#include "app/cli/OutputWriter.h"
#include "readers/LogType.h"

namespace cli {
namespace {
const char kHelp[] =
    "usage: tavix-cli type [--] FILE\n"
    "\n"
    "Writes one line: the format detection value of FILE, -1 (cannot be read,\n"
    "or neither format), 1 (Becky log) or 2 (Notes export). Exit 0 whatever\n"
    "the value.\n";
}

int RunType(const Args& args)
{
    std::string file;
    if (const int done = ParseOneFile(args, "type", kHelp, file); done >= 0)
        return done;
    OutputWriter out;
    out.Append(std::to_string(serch_log_type(file.c_str())));
    out.Append('\n');
    return FinishOutput(out);
}

}  // namespace cli
