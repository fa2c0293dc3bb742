/*
 * Runs the command-line program in a forked child with stdin from /dev/null and stdout and stderr
 * sent to two scratch files, waits for it, then reads both files into the result. A failed fork or
 * a child killed by a signal leaves the exit code at -1; a child that cannot open its files or
 * start the program ends with 127.
 */
#include "tests/hostile/CliProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/hostile/ScratchFolder.h"

CliResult RunCli(const std::vector<std::string>& args)
{
    // Output goes to files rather than pipes: a large output cannot stall
    // the child while the test waits for it.
    ScratchFolder scratch;
    const std::string outPath = scratch.File("out"), errPath = scratch.File("err");
    CliResult result;
    const pid_t pid = ::fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        // execv takes non-const char pointers, so the path and arguments are copied into strings
        // whose buffers can be handed over.
        static std::string exe = TAVIX_CLI_PATH;
        argv.push_back(exe.data());
        std::vector<std::string> copies(args);
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = FileBytes(outPath);
    result.err = FileBytes(errPath);
    return result;
}
