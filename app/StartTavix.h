#pragma once
// What the program does with its command line once the application object
// exists: print the usage, refuse an unknown option, or create the windows,
// show the main window (which reopens the stored files) and open the files
// named at start.
#include <cstdio>
#include <optional>

struct StartArguments;

// The exit code when the program ends without a window (usage printed to
// out, an unknown option told on err); std::nullopt when the windows are up
// and the event loop is to run.
std::optional<int> StartTavix(const StartArguments& start, std::FILE* out, std::FILE* err);
