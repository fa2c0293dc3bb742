#include <optional>
#include <string>
#include <vector>

#include "app/cli/CliCommon.h"
#include "app/cli/LogLoader.h"
#include "app/cli/OutputWriter.h"
#include "platform/core/SearchWord.h"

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
    "                    word that normalises to nothing (U+FEFF alone) is a\n"
    "                    usage error; one that is not valid UTF-8 matches nothing.\n";

const char kHint[] = "tavix-cli search --help";

struct SearchStep {
    SearchMode mode;
    std::string word;                   // as given (UTF-8)
    std::optional<std::string> bytes;   // code page 932; none: matches nothing
};

// "--new" -> SearchMode::New, ...; std::nullopt for anything else.
std::optional<SearchMode> ModeOf(const std::string& name)
{
    if (name == "--new") return SearchMode::New;
    if (name == "--and") return SearchMode::And;
    if (name == "--or") return SearchMode::Or;
    return std::nullopt;
}

// Parses the arguments into steps and files; returns -1 to go on, or the
// exit code to end with.
int Parse(const Args& args, std::vector<SearchStep>& steps, std::vector<std::string>& files, SearchRule& rule)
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
        if (arg == "--shown") {
            if (!session::ShownSearchAvailable())
                return UsageError("--shown: this build cannot search what the viewer shows (no message layer)",
                                  kHint);
            rule = SearchRule::Shown;
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const std::optional<SearchMode> mode = ModeOf(name);
        if (!mode)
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
        steps.push_back({*mode, word, std::nullopt});
    }
    if (files.empty())
        return UsageError("search: no FILE given", kHint);
    if (rule == SearchRule::Shown) {
        for (const SearchStep& step : steps) {
            if (session::ShownWordIsEmpty(step.word))
                return UsageError("search word '" + step.word + "' is empty as shown (it normalises to nothing)",
                                  kHint);
        }
    }
    return -1;
}

// The open command, all files ticked: refuses a path text already open, and
// files that cannot be read or are in neither format. A file that opens
// but cannot be read stays open (a viewer exists) but takes no part.
void OpenAll(const std::vector<std::string>& files, session::OpenLogs& logs)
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

}  // namespace

int RunSearch(const Args& args)
{
    std::vector<SearchStep> steps;
    std::vector<std::string> files;
    SearchRule rule = SearchRule::Bytes;
    if (const int done = Parse(args, steps, files, rule); done >= 0)
        return done;
    if (rule == SearchRule::Bytes) {
        for (SearchStep& step : steps)
            step.bytes = platform::EncodeSearchWordUtf8(step.word);
    }

    session::OpenLogs logs;
    OpenAll(files, logs);
    for (const SearchStep& step : steps)
        logs.Search({step.mode, rule, step.word, step.bytes});

    OutputWriter out;
    const session::HitList hits = logs.Hits();
    for (const MailLoginfo* mail : hits.Mails)
        out.TreeLine(*mail);
    out.Append(std::to_string(hits.Threads));
    out.Append(" Group HIT\n");
    return EndRun(FinishOutput(out));
}

}  // namespace cli
