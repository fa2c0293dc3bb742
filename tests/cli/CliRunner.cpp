/*
 * Child-process runner for the tavix-cli tests, plus TempDir and a BeckyMail builder. RunChild
 * forks, redirects the child's standard streams to files, runs the body and waits. RunCli execs
 * the binary, while RunCliInChild calls cli::Main after setUp. TempDir creates a unique folder
 * with mkdtemp and removes it recursively on destruction.
 */
#include "CliRunner.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "app/cli/CliCommon.h"

namespace clitest {
namespace {

std::string ReadWhole(const std::string& path)
{
    // A file that cannot be opened yields an empty string, since nothing is streamed into all.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

namespace {

// Forks; the child gets /dev/null as standard input, the two files as
// standard output and error, and runs body, whose result is its exit code.
CliResult RunChild(const std::string& outPath, const std::string& errPath, const std::string& workDir,
                   const std::function<int()>& body, bool readOut = true)
{
    // Flushing all stdio streams first keeps buffered parent output from also being written by the
    // child.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 126 marks a child that failed to open its files or enter workDir.
        if (in < 0 || out < 0 || err < 0 || (!workDir.empty() && chdir(workDir.c_str()) != 0))
            _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    // waitpid is retried until it succeeds, e.g. after an interrupting signal.
    while (waitpid(pid, &status, 0) < 0) {
    }
    CliResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (readOut)
        result.out = ReadWhole(outPath);
    result.err = ReadWhole(errPath);
    return result;
}

std::vector<std::string> Argv(const std::vector<std::string>& args)
{
    std::vector<std::string> all{TAVIX_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& workDir, const std::string& stdoutTo)
{
    TempDir io;
    std::vector<std::string> copies = Argv(args);
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // When stdoutTo is given, the output file is the caller's and readOut is false, so r.out stays
    // empty.
    CliResult r = RunChild(stdoutTo.empty() ? io.Path() + "/stdout" : stdoutTo, io.Path() + "/stderr", workDir, [&] {
        // argv[0] is the binary path from Argv, and argv ends in the null pointer execv needs. Its
        // char pointers stay valid because copies lives until RunChild returns.
        execv(argv[0], argv.data());
        return 127;
    }, stdoutTo.empty());
    return r;
}

CliResult RunCliInChild(const std::vector<std::string>& args, const std::function<void()>& setUp)
{
    TempDir io;
    std::vector<std::string> copies = Argv(args);
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunChild(io.Path() + "/stdout", io.Path() + "/stderr", "", [&] {
        setUp();
        // argc counts copies, which excludes argv's trailing null pointer.
        return cli::Main(static_cast<int>(copies.size()), argv.data());
    });
}

TempDir::TempDir()
{
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder with mode
    // 0700.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavix-cli-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Errors land in ignored, so the destructor does not throw.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = path_ + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the stream is tested makes a failed flush count as a write failure, which
    // then throws.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string BeckyMail(const std::string& id, int minute, const std::string& subject,
                      const std::string& inReplyTo, const std::string& body)
{
    char date[64];
    // Example: minute 5 gives "Date:Tue, 08 Sep 1998 10:05:00 +0900".
    std::snprintf(date, sizeof date, "Date:Tue, 08 Sep 1998 10:%02d:00 +0900\n", minute);
    std::string mail = "From:sender@example.com\nSubject:" + subject + "\n" + date;
    mail += "Message-Id: <" + id + ">\n";
    if (!inReplyTo.empty())
        mail += "In-Reply-To: <" + inReplyTo + ">\n";
    mail += "\n" + body + ".\n";
    return mail;
}

}  // namespace clitest
