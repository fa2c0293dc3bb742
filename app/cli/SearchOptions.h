#pragma once
// What `search` and `export` share: the search options (--new, --and, --or)
// with their rules, the files opened as the open command opens them, all
// ticked, and the searches run over them in the order given.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/CliCommon.h"
#include "session/OpenLogs.h"

namespace cli {

struct SearchStep {
    int mode;
    std::string word;                   // as given (UTF-8)
    std::optional<std::string> bytes;   // code page 932; none: matches nothing
};

struct SearchArgs {
    std::vector<SearchStep> steps;
    std::vector<std::string> files;
    // The command's own options, each with its value, in the order given.
    std::vector<std::pair<std::string, std::string>> own;
};

// Parses "[OPTION]... [--] FILE...": the search options and the command's
// own (ownOptions: names such as "--mbox", each taking a value, as
// "--mbox F" or "--mbox=F"). Options come before the files; a word or value
// must not be empty. Returns -1 to go on, or the exit code to end with
// (help printed, usage error reported).
int ParseSearchArgs(const Args& args, const char* command, const char* help,
                    const std::vector<std::string>& ownOptions, SearchArgs& out);

// Opens the files in order as the open command does, all ticked; a refused
// file is reported and left out.
void OpenAllTicked(const std::vector<std::string>& files, session::OpenLogs& logs);

// Encodes the words to code page 932 and runs the searches in order.
void RunSearches(std::vector<SearchStep>& steps, session::OpenLogs& logs);

}  // namespace cli
