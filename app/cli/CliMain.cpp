// The command dispatch of tavix-cli.
#include <string>

#include "app/cli/CliCommon.h"

namespace {

// The top-level help. Its command list follows TAVIX_HAVE_MESSAGE, so it names only the commands
// kCommands holds in that build.
const char kHelp[] =
    "usage: tavix-cli COMMAND [ARGS]\n"
    "       tavix-cli COMMAND --help\n"
    "\n"
    "Commands:\n"
    "  type FILE       the format detection value: -1, 1 (Becky) or 2 (Notes)\n"
    "  tree FILE       the thread tree text of a log\n"
    "  mails FILE      every mail of a log, one escaped line each\n"
    "  search [--new W | --and W | --or W]... [--] FILE...\n"
    "                  word searches over logs, as the search box does\n"
#ifdef TAVIX_HAVE_MESSAGE
    "  show FILE N     the N-th mail as a reader sees it (MIME decoded, UTF-8)\n"
    "  source FILE N   the N-th mail's stored bytes\n"
    "  export (--eml DIR | --mbox FILE | --csv FILE) [search options] FILE...\n"
    "                  the mails (or the hit threads) as .eml files, mbox, CSV\n"
#else
    "  source FILE N   the N-th mail's stored bytes\n"
    "                  ('show' and 'export' are not in this build: they need GMime 3)\n"
#endif
    "\n"
    "Every output line ends in LF; messages go to standard error, one line\n"
    "each. Exit codes: 0 done, 1 a file that cannot be read, 2 a usage error,\n"
    "3 a file in neither log format.\n";

// One entry of the dispatch table: a command name and the function that runs it.
struct Command {
    const char* name;
    int (*run)(const cli::Args&);
};

// Searched in order by exact name. show and export exist only in builds with the message layer; in
// other builds they end as an unknown command.
constexpr Command kCommands[] = {
    {"type", cli::RunType},
    {"tree", cli::RunTree},
    {"mails", cli::RunMails},
    {"search", cli::RunSearch},
#ifdef TAVIX_HAVE_MESSAGE
    {"show", cli::RunShow},
    {"export", cli::RunExport},
#endif
    {"source", cli::RunSource},
};

}  // namespace

int cli::Main(int argc, char** argv)
{
    if (argc < 2)
        return cli::UsageError("no command given", "tavix-cli --help");
    const std::string name = argv[1];
    // --help is recognized here only as the first argument. After a command name it goes to that
    // command's own parser.
    if (name == "--help")
        return cli::PrintHelp(kHelp);
    for (const Command& command : kCommands) {
        if (name == command.name)
            return command.run(cli::Args(argv + 2, argv + argc));
    }
    return cli::UsageError("unknown command '" + name + "'", "tavix-cli --help");
}
