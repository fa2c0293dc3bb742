/*
 * Rebuilds the arguments from the process's UTF-16 command line and converts each to UTF-8, so
 * characters outside the ANSI code page survive; argc and argv serve only when CommandLineToArgvW
 * fails.
 */
#include "platform/core/CommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/core/win/Utf16.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)  // out of memory: the ANSI arguments are all there is
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        args.push_back(win::NarrowToUtf8(wide[i]));
    ::LocalFree(wide);
    return args;
}

}  // namespace platform
