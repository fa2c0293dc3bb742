/*
 * Shared output of the tavix-cli commands. Messages go to standard error as one prefixed, flushed
 * line. Help goes to standard output with its write checked. Each failure returns one of the
 * header's exit codes, and ParseOneFile reports through the same helpers.
 */
#include "app/cli/CliCommon.h"

#include <cstdio>
#include <cstdlib>

#include "app/cli/OutputWriter.h"

namespace cli {

namespace {

// One message line on standard error. Every message names its argument
// escaped as the mails command escapes text, so a message is one line
// whatever bytes a path or an option holds.
void MessageLine(const std::string& text)
{
    std::string line = "tavix-cli: ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string Escaped(const std::string& text)
{
    std::string out;
    OutputWriter::AppendEscaped(out, text);
    return out;
}

}  // namespace

int UsageError(const std::string& what, const std::string& helpHint)
{
    // Only what is escaped; the hint is written as given.
    MessageLine(Escaped(what) + " (see '" + helpHint + "')");
    return kExitUsage;
}

int PrintHelp(const char* text)
{
    std::fputs(text, stdout);
    // ferror also catches a failure of fputs itself, which fflush need not report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        MessageLine("cannot write standard output");
        return kExitCannotRead;
    }
    return kExitOk;
}

void ReportFile(const std::string& path, const std::string& what)
{
    MessageLine(Escaped(path) + ": " + what);
}

int FinishOutput(OutputWriter& out)
{
    if (out.Flush())
        return kExitOk;
    MessageLine("cannot write standard output");
    return kExitCannotRead;
}

int EndRun(int code)
{
#ifndef TAVIX_SANITIZED
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit handlers, so the flush just before it is what gets
    // buffered output written.
    std::_Exit(code);
#endif
    return code;
}

int ParseOneFile(const Args& args, const char* command, const char* help, std::string& file)
{
    const std::string hint = std::string("tavix-cli ") + command + " --help";
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // Once "--" is seen, even "--help" and "-x" are file names. A lone "-" is a file name
        // anywhere.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            return PrintHelp(help);
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'", hint);
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty())
        return UsageError(std::string(command) + ": no FILE given", hint);
    if (files.size() > 1)
        return UsageError(std::string(command) + ": only one FILE expected", hint);
    file = files.front();
    // -1 is never an exit code, so it means the command goes on.
    return -1;
}

}  // namespace cli
