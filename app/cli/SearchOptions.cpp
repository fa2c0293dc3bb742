#include "app/cli/SearchOptions.h"

#include <algorithm>

#include "app/cli/LogLoader.h"
#include "model/mailcut.h"
#include "platform/core/SearchWord.h"

namespace cli {
namespace {

// "--new" -> SerchNew, ...; -1 for anything else.
int ModeOf(const std::string& name)
{
    if (name == "--new") return SerchNew;
    if (name == "--and") return SerchAnd;
    if (name == "--or") return SerchOr;
    return -1;
}

}  // namespace

int ParseSearchArgs(const Args& args, const char* command, const char* help,
                    const std::vector<std::string>& ownOptions, SearchArgs& out)
{
    const std::string hint = std::string("tavix-cli ") + command + " --help";
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            out.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help")
            return PrintHelp(help);
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const int mode = ModeOf(name);
        const bool own = std::find(ownOptions.begin(), ownOptions.end(), name) != ownOptions.end();
        if (mode < 0 && !own)
            return UsageError("unknown option '" + arg + "'", hint);
        if (!out.files.empty())
            return UsageError("option '" + name + "' after a FILE: options come first", hint);
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else {
            if (i + 1 == args.size())
                return UsageError("option '" + name + "' needs " + (own ? "a value" : "a word"), hint);
            value = args[++i];
        }
        if (value.empty())
            return UsageError("option '" + name + "': " + (own ? "empty value" : "empty search word"), hint);
        if (own)
            out.own.emplace_back(name, value);
        else
            out.steps.push_back({mode, value, std::nullopt});
    }
    if (out.files.empty())
        return UsageError(std::string(command) + ": no FILE given", hint);
    return -1;
}

// A file that opens but cannot be read stays open (a viewer exists) but
// takes no part.
void OpenAllTicked(const std::vector<std::string>& files, session::OpenLogs& logs)
{
    for (const std::string& path : files) {
        std::string error;
        const session::OpenResult result = logs.Open(path, &error);
        if (result != session::OpenResult::Opened) {
            ReportRefused(path, result, error);
            continue;
        }
        const std::size_t index = logs.Count() - 1;
        if (!logs.Load(index)) {
            ReportRefused(path, session::OpenResult::CannotRead, logs[index].ReadError);
            continue;
        }
        logs.Tick(index, true);
    }
}

void RunSearches(std::vector<SearchStep>& steps, session::OpenLogs& logs)
{
    for (SearchStep& step : steps)
        step.bytes = platform::EncodeSearchWordUtf8(step.word);
    for (const SearchStep& step : steps)
        logs.Search(step.bytes, step.mode);
}

}  // namespace cli
