// Nothing ever writes to a log file: detecting, reading, threading and
// searching it, through the model and through tavix-cli, leave its bytes,
// its modification and change times, and its folder exactly as they were.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "readers/LogType.h"
#include "readers/becky.h"
#include "readers/note.h"
#include "tests/Utils/CliRunner.h"
#include "tests/Utils/TempFolder.h"

namespace {

// Snapshot of a file: its bytes, its modification and change times to the nanosecond, and its mode
// bits. Two snapshots are equal only if all of these match.
struct FileStamp {
    std::string bytes;
    timespec modified{};
    timespec changed{};
    mode_t mode = 0;

    // The change time moves on any write or metadata change, so comparing it also catches changes
    // that leave the bytes and modification time as they were.
    static FileStamp Of(const std::string& path)
    {
        FileStamp s;
        struct stat st;
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        s.bytes = testutils::FileBytes(path);
        s.modified = st.st_mtim;
        s.changed = st.st_ctim;
        s.mode = st.st_mode;
        return s;
    }
    // timespec has no equality operator, so seconds and nanoseconds are compared field by field.
    bool operator==(const FileStamp& o) const
    {
        return bytes == o.bytes && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec && mode == o.mode;
    }
};

// Holds only the names of the folder's direct entries, so a file added or removed there changes
// the set.
std::set<std::string> Names(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

TEST(ReadOnly, LogsAreNeverWritten)
{
    testutils::TempFolder dir("tavix-hostile");
    const std::string examples = TAVIX_EXAMPLES_DIR;
    const std::string logs[] = {
        dir.Put("becky.log", testutils::FileBytes(examples + "/becky-sample1.log")),
        dir.Put("notes.txt", testutils::FileBytes(examples + "/notes-sample.txt")),
        // A log whose last mail has no terminator, and one with byte 26.
        dir.Put("unfinished.log", testutils::FileBytes(examples + "/becky-sample2.log") + "From: x\nDate: 1\n"),
        dir.Put("ctrlz.log", testutils::FileBytes(examples + "/becky-sample2.log") + "\x1a" "tail"),
    };
    // An old modification time, so that any write would show.
    for (const std::string& path : logs) {
        // Sets access and modification times alike. The call itself moves the change time, so the
        // snapshots below are taken after it.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    }
    std::vector<FileStamp> before;
    for (const std::string& path : logs)
        before.push_back(FileStamp::Of(path));
    const std::set<std::string> namesBefore = Names(dir.Path());

    for (const std::string& path : logs) {
        // A becky log gets the becky reader; every other detected type gets the note reader.
        const int type = serch_log_type(path.c_str());
        ASSERT_NE(type, no_log_type) << path;
        std::unique_ptr<mailcut> log;
        if (type == becky_log_type)
            log = std::make_unique<becky>();
        else
            log = std::make_unique<note>();
        ASSERT_TRUE(log->Read(path));
        ASSERT_FALSE(log->Mails.empty()) << path;
        log->MakeThread();
        char w1[] = "Re";
        char w2[] = "example";
        char w3[] = "\x82\xa0";
        // One search of each mode, in the order New, And, Or.
        log->Serch(w1, SerchNew);
        log->Serch(w2, SerchAnd);
        log->Serch(w3, SerchOr);
        // The reader is destroyed here, before the next file, so whatever it does on destruction
        // also happens before the final check.
        log.reset();
    }
    for (const std::string& path : logs) {
        // The same files through tavix-cli, with each subcommand run on its own.
        EXPECT_EQ(testutils::RunCli({"type", path}).exitCode, 0);
        EXPECT_EQ(testutils::RunCli({"tree", path}).exitCode, 0);
        EXPECT_EQ(testutils::RunCli({"mails", path}).exitCode, 0);
    }
    std::vector<std::string> search = {"search", "--new", "Re", "--and", "example", "--or", "x", "--"};
    // One search run over all four logs at once, with the paths after the "--".
    search.insert(search.end(), std::begin(logs), std::end(logs));
    EXPECT_EQ(testutils::RunCli(search).exitCode, 0);

    // before was filled in the order of logs, so index i pairs each file with its own snapshot.
    for (std::size_t i = 0; i < std::size(logs); ++i)
        EXPECT_TRUE(FileStamp::Of(logs[i]) == before[i]) << logs[i];
    EXPECT_EQ(Names(dir.Path()), namesBefore);  // no temporary or lock files either
}

}  // namespace
