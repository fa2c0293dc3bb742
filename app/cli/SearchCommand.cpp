#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CliCommon.h"
#include "app/cli/LogLoader.h"
#include "app/cli/OutputWriter.h"
#include "platform/qt/Sjis.h"

namespace cli {
namespace {
const char kHelp[] =
    "usage: tavix-cli search [--new W | --and W | --or W]... [--] FILE...\n"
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
    "is a usage error (exit 2).\n";

const char kHint[] = "tavix-cli search --help";

struct SearchStep {
    int mode;
    std::string word;                   // as given (UTF-8)
    std::optional<std::string> bytes;   // code page 932; none: matches nothing
};

struct OpenLog {
    std::string path;
    std::unique_ptr<mailcut> log;  // null when the file could not be read
};

// "--new" -> SerchNew, ...; -1 for anything else.
int ModeOf(const std::string& name)
{
    if (name == "--new") return SerchNew;
    if (name == "--and") return SerchAnd;
    if (name == "--or") return SerchOr;
    return -1;
}

// Parses the arguments into steps and files; returns -1 to go on, or the
// exit code to end with.
int Parse(const Args& args, std::vector<SearchStep>& steps, std::vector<std::string>& files)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help")
            return PrintHelp(kHelp);
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const int mode = ModeOf(name);
        if (mode < 0)
            return UsageError("unknown option '" + arg + "'", kHint);
        if (!files.empty())
            return UsageError("option '" + name + "' after a FILE: options come first", kHint);
        std::string word;
        if (eq != std::string::npos) {
            word = arg.substr(eq + 1);
        } else {
            if (i + 1 == args.size())
                return UsageError("option '" + name + "' needs a word", kHint);
            word = args[++i];
        }
        if (word.empty())
            return UsageError("option '" + name + "': empty search word", kHint);
        steps.push_back({mode, word, std::nullopt});
    }
    if (files.empty())
        return UsageError("search: no FILE given", kHint);
    return -1;
}

// The open command: refuses a path text already open, and files that cannot
// be read or are in neither format; a refused file contributes nothing.
std::vector<OpenLog> OpenAll(const std::vector<std::string>& files)
{
    std::vector<OpenLog> open;
    for (const std::string& path : files) {
        bool duplicate = false;
        for (const OpenLog& o : open)
            duplicate = duplicate || o.path == path;
        if (duplicate) {
            ReportFile(path, "already open");
            continue;
        }
        std::unique_ptr<mailcut> log;
        std::string error;
        const LoadOutcome outcome = CreateReader(path, log, error);
        if (outcome != LoadOutcome::Loaded) {
            ReportLoadFailure(path, outcome, error);
            continue;
        }
        // From here the path is open (a viewer exists), even when reading fails.
        open.push_back({path, nullptr});
        if (const LoadOutcome loaded = LoadLog(path, log, error); loaded != LoadOutcome::Loaded) {
            ReportLoadFailure(path, loaded, error);
            continue;
        }
        open.back().log = std::move(log);
    }
    return open;
}

void RunStep(const SearchStep& step, std::vector<OpenLog>& open)
{
    for (OpenLog& o : open) {
        if (!o.log)
            continue;
        if (!step.bytes) {
            // A word that cannot be converted occurs in no mail.
            if (step.mode != SerchOr)
                o.log->Hits.clear();
            continue;
        }
        // Serch folds the word in place: every log gets a fresh copy.
        std::string copy = *step.bytes;
        o.log->Serch(copy.data(), step.mode);
    }
}

}  // namespace

int RunSearch(const Args& args)
{
    std::vector<SearchStep> steps;
    std::vector<std::string> files;
    if (const int done = Parse(args, steps, files); done >= 0)
        return done;
    for (SearchStep& step : steps)
        step.bytes = platform::EncodeSearchWordUtf8(step.word);

    std::vector<OpenLog> open = OpenAll(files);
    for (const SearchStep& step : steps)
        RunStep(step, open);

    OutputWriter out;
    long long threads = 0;
    for (const OpenLog& o : open) {
        if (!o.log)
            continue;
        for (const MailLoginfo& mail : o.log->Mails) {
            if (o.log->Hits.count(mail.ThreadNo) == 0)
                continue;
            out.TreeLine(mail);
            if (mail.Depth == 0)
                ++threads;
        }
    }
    out.Append(std::to_string(threads));
    out.Append(" Group HIT\n");
    return EndRun(FinishOutput(out));
}

}  // namespace cli
