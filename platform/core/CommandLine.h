#pragma once
// The program's arguments as core texts: UTF-8 on Windows, taken from the
// UTF-16 command line (so a Japanese file name survives whatever the
// system's code page), the bytes of argv elsewhere.
#include <string>
#include <vector>

namespace platform {

// All arguments, the program name first.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace platform
