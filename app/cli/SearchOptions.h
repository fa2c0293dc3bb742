#pragma once
// What `search` and `export` share: the search options (--new, --and, --or)
// with their rules, the files opened as the open command opens them, all
// ticked, and the searches run over them in the order given.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/CliCommon.h"
#include "model/SearchMode.h"
#include "session/OpenLogs.h"

namespace cli {

struct SearchStep {
    SearchMode mode;
    std::string word;                   // as given (UTF-8)
    std::optional<std::string> bytes;   // code page 932; none: matches nothing
};

struct SearchArgs {
    SearchRule rule = SearchRule::Bytes;  // --shown: what the viewer shows
    std::vector<SearchStep> steps;
    std::vector<std::string> files;
    // The command's own options, each with its value, in the order given.
    std::vector<std::pair<std::string, std::string>> own;
};

// Parses "[OPTION]... [--] FILE...": the search options (--shown among
// them) and the command's
// own (ownOptions: names such as "--mbox", each taking a value, as
// "--mbox F" or "--mbox=F"). Options come before the files; a word or value
// must not be empty. Returns -1 to go on, or the exit code to end with
// (help printed, usage error reported).
int ParseSearchArgs(const Args& args, const char* command, const char* help,
                    const std::vector<std::string>& ownOptions, SearchArgs& out);

// Opens the files in order as the open command does, all ticked; a refused
// file is reported and left out. Returns how many were refused.
std::size_t OpenAllTicked(const std::vector<std::string>& files, session::OpenLogs& logs);

// Runs the searches in order by the rule of args (the byte rule's words
// encoded to code page 932 first).
void RunSearches(SearchArgs& args, session::OpenLogs& logs);

}  // namespace cli
