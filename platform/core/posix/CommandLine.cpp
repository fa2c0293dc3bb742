/*
 * Copies the argc arguments of argv, in order, into strings.
 */
#include "platform/core/CommandLine.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace platform
