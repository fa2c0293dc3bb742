#pragma once
// What every tavix-cli command shares: the exit codes, the usage-error and
// help output, and the parsing of the commands that take one FILE.
#include <string>
#include <vector>

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitCannotRead = 1;      // missing, unreadable or not a regular file;
                                        // also: standard output failed
constexpr int kExitUsage = 2;
constexpr int kExitUnknownFormat = 3;   // readable, but neither log format
constexpr int kExitSignalBase = 128;    // work cancelled by a signal: 128 + its number
                                        // (SIGINT 130, SIGTERM 143), as a shell reports it

using Args = std::vector<std::string>;  // the arguments after the command name

// Writes "tavix-cli: <what> (see '<helpHint>')" as one line to standard
// error and returns kExitUsage.
int UsageError(const std::string& what, const std::string& helpHint);

// Writes text to standard output: kExitOk, or kExitCannotRead (reported)
// when standard output could not be written.
int PrintHelp(const char* text);

class OutputWriter;

// Flushes out; kExitOk, or kExitCannotRead (reported) when standard output
// could not be written.
int FinishOutput(OutputWriter& out);

// Ends a command that loaded logs: flushes the streams and ends the process
// at once with code, leaving the records to the operating system (freeing
// them one by one costs about a tenth of a whole run). Sanitizer builds
// return code instead, so the logs are destroyed and leak checks see them.
int EndRun(int code);

// One line to standard error: "tavix-cli: <path>: <what>", the path
// escaped as the mails command escapes text (a line feed in it cannot
// break the line).
void ReportFile(const std::string& path, const std::string& what);

// Parses "[--help] [--] FILE" for type, tree and mails. Returns -1 and sets
// file when the command should run, otherwise the exit code to end with
// (help printed, or a usage error reported).
int ParseOneFile(const Args& args, const char* command, const char* help, std::string& file);

// The whole program: argv[1] names the command. Returns the exit code.
int Main(int argc, char** argv);

// The commands; each returns the exit code.
int RunType(const Args& args);
int RunTree(const Args& args);
int RunMails(const Args& args);
int RunSearch(const Args& args);
int RunShow(const Args& args);    // not in builds without the message layer
int RunSource(const Args& args);
int RunExport(const Args& args);  // not in builds without the message layer

}  // namespace cli
