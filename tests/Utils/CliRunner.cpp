/*
 * Runs tavix-cli in a forked child whose standard input is /dev/null and whose output and error go
 * to files in a temporary folder; the parent waits, then reads those files back. RunCli execs the
 * binary at TAVIX_CLI_PATH. RunCliInChild calls the linked cli::Main after the test's setUp, so
 * any hook setUp sets acts only in the child.
 */
#include "tests/Utils/CliRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "app/cli/CliCommon.h"
#include "tests/Utils/TempFolder.h"

namespace testutils {
namespace {

// Forks; the child gets /dev/null as standard input, the two files as
// standard output and error, and runs body, whose result is its exit code.
CliResult RunChild(const std::string& outPath, const std::string& errPath, const std::string& workDir,
                   const std::function<int()>& body, bool readOut = true)
{
    // Flushing every stdio stream before the fork keeps text buffered in the parent from being
    // written twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Exit code 126 marks a child that could not open its files or enter workDir, before body
        // runs.
        if (in < 0 || out < 0 || err < 0 || (!workDir.empty() && chdir(workDir.c_str()) != 0))
            _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        const int code = body();
        std::fflush(nullptr);
        // _exit skips the atexit handlers and static destructors copied from the parent; the
        // child's stdio was flushed just above.
        _exit(code);
    }
    int status = 0;
    // Retries until waitpid succeeds, e.g. after an interrupting signal.
    while (waitpid(pid, &status, 0) < 0) {
    }
    CliResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (readOut)
        result.out = FileBytes(outPath);
    result.err = FileBytes(errPath);
    return result;
}

std::vector<std::string> Argv(const std::vector<std::string>& args)
{
    std::vector<std::string> all{TAVIX_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// The pointers point into copies, so copies must outlive the returned vector; the final null
// pointer is the terminator execv needs.
std::vector<char*> Pointers(std::vector<std::string>& copies)
{
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& workDir, const std::string& stdoutTo)
{
    TempFolder io("tavix-cli-test");
    std::vector<std::string> copies = Argv(args);
    std::vector<char*> argv = Pointers(copies);
    return RunChild(stdoutTo.empty() ? io.File("stdout") : stdoutTo, io.File("stderr"), workDir, [&] {
        execv(argv[0], argv.data());
        // Reached only when execv fails, which gives exit code 127.
        return 127;
    }, stdoutTo.empty());
}

CliResult RunCliInChild(const std::vector<std::string>& args, const std::function<void()>& setUp)
{
    TempFolder io("tavix-cli-test");
    std::vector<std::string> copies = Argv(args);
    std::vector<char*> argv = Pointers(copies);
    return RunChild(io.File("stdout"), io.File("stderr"), "", [&] {
        setUp();
        return cli::Main(static_cast<int>(copies.size()), argv.data());
    });
}

}  // namespace testutils
