/*
 * Holds the argument parsing, opening and searching that search-like commands share.
 * ParseSearchArgs fills a SearchArgs from the arguments. OpenAllTicked then opens, loads and ticks
 * each file in an OpenLogs. RunSearches finally encodes the byte-rule words and passes each step
 * to OpenLogs::Search in order, so a later --and or --or acts on the hits the earlier steps left.
 */
#include "app/cli/SearchOptions.h"

#include <algorithm>

#include "app/cli/LogLoader.h"
#include "model/mailcut.h"
#include "platform/core/SearchWord.h"

namespace cli {
namespace {

// "--new" -> SearchMode::New, ...; std::nullopt for anything else.
std::optional<SearchMode> ModeOf(const std::string& name)
{
    if (name == "--new") return SearchMode::New;
    if (name == "--and") return SearchMode::And;
    if (name == "--or") return SearchMode::Or;
    return std::nullopt;
}

}  // namespace

int ParseSearchArgs(const Args& args, const char* command, const char* help,
                    const std::vector<std::string>& ownOptions, SearchArgs& out)
{
    const std::string hint = std::string("tavix-cli ") + command + " --help";
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything not starting with '-' is a FILE, and so is every argument after "--". A lone
        // "-" is a FILE too, since it is shorter than two bytes.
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
        if (arg == "--shown") {
            if (!session::ShownSearchAvailable())
                return UsageError("--shown: this build cannot search what the viewer shows (no message layer)", hint);
            if (!out.files.empty())
                return UsageError("option '--shown' after a FILE: options come first", hint);
            out.rule = SearchRule::Shown;
            continue;
        }
        // An option and its value may be one argument: "--and=foo" splits at the first '=' into
        // the name "--and" and the value "foo". Without '=', the next argument is the value.
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const std::optional<SearchMode> mode = ModeOf(name);
        const bool own = std::find(ownOptions.begin(), ownOptions.end(), name) != ownOptions.end();
        if (!mode && !own)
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
            out.steps.push_back({*mode, value, std::nullopt});
    }
    if (out.files.empty())
        return UsageError(std::string(command) + ": no FILE given", hint);
    // The shown-rule word checks run after the loop because --shown may come after the word
    // options.
    if (out.rule == SearchRule::Shown) {
        for (const SearchStep& step : out.steps) {
            if (session::ShownWordIsEmpty(step.word))
                return UsageError("search word '" + step.word + "' is empty as shown (it normalises to nothing)",
                                  hint);
            if (session::ShownWordNotUtf8(step.word))
                return UsageError("search word '" + step.word + "' is not UTF-8 (the search by what is shown "
                                  "compares Unicode text)", hint);
        }
    }
    return -1;
}

// A file that opens but cannot be read stays open (a viewer exists) but
// takes no part.
std::size_t OpenAllTicked(const std::vector<std::string>& files, session::OpenLogs& logs)
{
    std::size_t refused = 0;
    for (const std::string& path : files) {
        std::string error;
        const session::OpenResult result = logs.Open(path, &error);
        if (result != session::OpenResult::Opened) {
            ReportRefused(path, result, error);
            ++refused;
            continue;
        }
        // The index taken for the log just opened is the last one, Count() - 1.
        const std::size_t index = logs.Count() - 1;
        if (!logs.Load(index)) {
            // A load failure is reported as a read failure with the entry's ReadError. The entry
            // is left unticked, so it takes no part in the searches.
            ReportRefused(path, session::OpenResult::CannotRead, logs[index].ReadError);
            ++refused;
            continue;
        }
        logs.Tick(index, true);
    }
    return refused;
}

void RunSearches(SearchArgs& args, session::OpenLogs& logs)
{
    // Only the byte rule needs code page 932 bytes. Under the shown rule, bytes stays unset and
    // the query carries the UTF-8 word.
    if (args.rule == SearchRule::Bytes) {
        for (SearchStep& step : args.steps)
            step.bytes = platform::EncodeSearchWordUtf8(step.word);
    }
    for (const SearchStep& step : args.steps)
        logs.Search({step.mode, args.rule, step.word, step.bytes});
}

}  // namespace cli
