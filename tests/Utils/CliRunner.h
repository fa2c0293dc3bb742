#pragma once
// Runs the built tavix-cli with arguments and collects its standard output,
// standard error and exit code (Linux: the child is forked). Output goes to
// files rather than pipes, so a large output cannot stall the child while
// the test waits for it.
#include <functional>
#include <string>
#include <vector>

namespace testutils {

struct CliResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs in the folder workDir when it is not empty. Standard output goes to
// stdoutTo when it is not empty (out then stays empty).
CliResult RunCli(const std::vector<std::string>& args, const std::string& workDir = "",
                 const std::string& stdoutTo = "");

// Runs the same program, its commands linked into this test, in a child
// process that first calls setUp: a test can set a platform test hook (an
// injected read error) that the program then meets.
CliResult RunCliInChild(const std::vector<std::string>& args, const std::function<void()>& setUp);

}  // namespace testutils
