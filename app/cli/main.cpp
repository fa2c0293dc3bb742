// tavix-cli: the Tavix log model from scripts.
#include <string>
#include <vector>

#include "app/cli/CliCommon.h"
#include "platform/core/BinaryOutput.h"
#include "platform/core/CommandLine.h"

int main(int argc, char** argv)
{
    // Output byte for byte (no CR LF on Windows), and the arguments as core
    // texts (UTF-8 from the UTF-16 command line on Windows).
    platform::UseBinaryStandardOutput();
    std::vector<std::string> args = platform::CommandLineArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return cli::Main(static_cast<int>(args.size()), pointers.data());
}
