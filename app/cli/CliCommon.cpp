#include "app/cli/CliCommon.h"

#include <cstdio>
#include <cstdlib>

#include "app/cli/OutputWriter.h"

namespace cli {

int UsageError(const std::string& what, const std::string& helpHint)
{
    std::fprintf(stderr, "tavix-cli: %s (see '%s')\n", what.c_str(), helpHint.c_str());
    std::fflush(stderr);
    return kExitUsage;
}

int PrintHelp(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
    return kExitOk;
}

void ReportFile(const std::string& path, const char* what)
{
    std::fprintf(stderr, "tavix-cli: %s: %s\n", path.c_str(), what);
    std::fflush(stderr);
}

int FinishOutput(OutputWriter& out)
{
    if (out.Flush())
        return kExitOk;
    std::fputs("tavix-cli: cannot write standard output\n", stderr);
    return kExitCannotRead;
}

int EndRun(int code)
{
#ifndef TAVIX_SANITIZED
    std::fflush(nullptr);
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
    return -1;
}

}  // namespace cli
