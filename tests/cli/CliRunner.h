#pragma once
// Runs the tavix-cli binary with given arguments and collects its standard
// output, standard error and exit code; makes fixture files in a fresh
// temporary folder that is removed again.
#include <functional>
#include <string>
#include <vector>

namespace clitest {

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

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Writes bytes to a file of that name in the folder; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

// One Becky mail: "From:", "Subject:", "Date:" (1998-09-08 10:<minute>:00),
// "Message-Id:" and, when given, "In-Reply-To:" lines, a blank line, the
// body, the "." terminator.
std::string BeckyMail(const std::string& id, int minute, const std::string& subject,
                      const std::string& inReplyTo = "", const std::string& body = "text\n");

}  // namespace clitest
