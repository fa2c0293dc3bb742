// A read that fails after the file has been opened is not the end of the
// file: Read fails, keeps nothing of that read and tells the system's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ReaderFixtures.h"
#include "platform/core/LogFile.h"
#ifdef _WIN32
#include "platform/core/win/Utf16.h"
#endif
#include "readers/LogType.h"
#include "readers/TextLineReader.h"
#include "readers/becky.h"
#include "readers/note.h"

namespace {

// Makes every mail about two hundred bytes, so 20000 mails pass the 4 MiB the error test asserts
// and span many read blocks.
const char kLongLine[] = "a line of more words that makes each mail of these logs some two hundred bytes long";

// Mails are numbered from 0, with CR LF lines and ids 0@x, 1@x and so on, each closed by a dot
// line.
std::string BeckyLog(int mails)
{
    std::string log;
    for (int i = 0; i < mails; ++i) {
        const std::string n = std::to_string(i);
        log += "From: sender" + n + "\r\nSubject: subject " + n + "\r\nDate: Tue, 08 Sep 1998 10:00:00 +0900\r\n" +
               "Message-Id: <" + n + "@x>\r\n\r\nbody line of mail " + n + "\r\n" + kLongLine + "\r\n.\r\n";
    }
    return log;
}

// Starts with a form feed line and closes every document with another, so each document is past
// $Revisions when its form feed comes.
std::string NotesExport(int mails)
{
    std::string log = "\f\n";
    for (int i = 0; i < mails; ++i) {
        const std::string n = std::to_string(i);
        log += "$AdditionalHeaders: Message-Id: <" + n + "@x>\nSubject:  subject " + n +
               "\nPostedDate:  98/09/08 10:00:00\nFrom:  sender\n$Revisions: 1\nbody of " + n + "\n\f\n";
    }
    return log;
}

// Ends the injected failure however the test ends.
struct InjectedReadFailure {
    // Arms the platform hook that makes reads of path fail after the given byte count; the
    // destructor clears it with an empty path, even when an assertion returns early.
    InjectedReadFailure(const std::string& path, std::uint64_t after) { platform::FailLogFileReads(path, after); }
    ~InjectedReadFailure() { platform::FailLogFileReads("", 0); }
};

// The system's text for an error: the POSIX one, or on Windows the one for
// the Windows code (ERROR_PATH_NOT_FOUND 3, ERROR_DIRECTORY 267,
// ERROR_IO_DEVICE 1117).
std::string SystemText(int posixError, unsigned long windowsError)
{
#ifdef _WIN32
    (void)posixError;
    return platform::win::ErrorText(windowsError);
#else
    (void)windowsError;
    // generic_category gives the standard text for the POSIX code.
    return std::error_code(posixError, std::generic_category()).message();
#endif
}

// Every injected failure is expected to be reported with this I/O error text.
const std::string kIoError = SystemText(EIO, 1117);

struct Snapshot {
    // Addresses of the stored mails, so a test can see whether earlier mails were moved, next to a
    // digest of their texts.
    std::vector<const MailLoginfo*> at;
    std::vector<std::string> bodies;
};

Snapshot Take(const mailcut& log)
{
    Snapshot s;
    for (const MailLoginfo& m : log.Mails) {
        s.at.push_back(&m);
        s.bodies.push_back(std::string(m.Body) + "|" + std::string(m.Subject) + "|" + std::string(m.MessageId));
    }
    return s;
}

TEST(ReadError, ReadFailsAndKeepsNothingOfThatRead)
{
    const testutils::TempFile beckyFile(BeckyLog(20000));
    const testutils::TempFile notesFile(NotesExport(32000));
    const testutils::TempFile small(BeckyLog(3));
    const struct {
        const char* kind;
        const testutils::TempFile& file;
        std::size_t mails;
    } logs[] = {{"becky", beckyFile, 20000}, {"note", notesFile, 32000}};
    for (const auto& l : logs) {
        const std::uint64_t size = std::filesystem::file_size(l.file.Path());
        ASSERT_GT(size, std::uint64_t(4) << 20) << l.kind;
        // The failure points cover the first read, a spot inside the first block, later block
        // boundaries, one byte before the end and the end itself; even a failure injected at the
        // full size makes Read fail.
        for (const std::uint64_t after : {std::uint64_t(0), std::uint64_t(100), std::uint64_t(1) << 20,
                                          std::uint64_t(4) << 20, size - 1, size}) {
            SCOPED_TRACE(std::string(l.kind) + " failing after " + std::to_string(after));
            std::unique_ptr<mailcut> log;
            if (std::string(l.kind) == "becky")
                log = std::make_unique<becky>();
            else
                log = std::make_unique<note>();
            // Mails of an earlier Read stay as they were, where they were.
            if (std::string(l.kind) == "becky") {
                ASSERT_TRUE(log->Read(small.Path()));
                ASSERT_EQ(log->Mails.size(), 3u);
            }
            const Snapshot before = Take(*log);
            // The reserved text storage must be back at this figure after the failed Read, so
            // nothing that Read allocated is kept.
            const std::size_t reserved = log->Texts.BytesReserved();
            {
                InjectedReadFailure failure(l.file.Path(), after);
                EXPECT_FALSE(log->Read(l.file.Path()));
            }
            EXPECT_EQ(log->ReadError(), kIoError);
            const Snapshot afterwards = Take(*log);
            EXPECT_EQ(afterwards.at, before.at);
            EXPECT_EQ(afterwards.bodies, before.bodies);
            EXPECT_EQ(log->Texts.BytesReserved(), reserved);
            // The same object reads the whole file once the disk is well.
            ASSERT_TRUE(log->Read(l.file.Path()));
            EXPECT_EQ(log->ReadError(), "");
            // The good read adds exactly the file's mails after those already held.
            EXPECT_EQ(log->Mails.size(), before.at.size() + l.mails);
        }
    }
}

TEST(ReadError, OpenFailureTellsTheSystemsText)
{
    becky log;
    EXPECT_FALSE(log.Read("/nonexistent-folder/none.log"));
    // A missing path and a directory give the system's own texts; on Windows these come from the
    // Windows error codes.
    EXPECT_EQ(log.ReadError(), SystemText(ENOENT, 3));
    note notes;
    EXPECT_FALSE(notes.Read(std::filesystem::temp_directory_path().string()));
    EXPECT_EQ(notes.ReadError(), SystemText(EISDIR, 267));
}

TEST(ReadError, DetectionTellsAFailedReadFromAFileOfNeitherFormat)
{
    const testutils::TempFile beckyFile(BeckyLog(2000));
    const testutils::TempFile plain(std::string(300000, 'x'));
    std::string error;
    {
        // Detection stops at the first mail: a failure further on is not seen.
        InjectedReadFailure failure(beckyFile.Path(), 100000);
        EXPECT_EQ(serch_log_type(beckyFile.Path().c_str(), error), becky_log_type);
        EXPECT_EQ(error, "");
    }
    for (const std::uint64_t after : {std::uint64_t(0), std::uint64_t(200000)}) {
        InjectedReadFailure failure(plain.Path(), after);
        // A file of neither format is read to its end, so a failure anywhere in it is reported
        // through error; the overload without error returns the same type.
        EXPECT_EQ(serch_log_type(plain.Path().c_str(), error), no_log_type);
        EXPECT_EQ(error, kIoError) << after;
        EXPECT_EQ(serch_log_type(plain.Path().c_str()), no_log_type);
    }
    // Without an injected failure the same file leaves error empty, so each call overwrites error.
    EXPECT_EQ(serch_log_type(plain.Path().c_str(), error), no_log_type);
    EXPECT_EQ(error, "");
    EXPECT_EQ(serch_log_type("/nonexistent-folder/none.log", error), no_log_type);
    EXPECT_EQ(error, SystemText(ENOENT, 3));
}

// Calls the test's writer after every read of one file, however the test ends.
struct ReadWatch {
    ReadWatch(const std::string& path, std::function<void(std::uint64_t)> watch)
    {
        // The hook calls watch after each read of path with a byte count; the destructor removes
        // it.
        platform::WatchLogFileReads(path, std::move(watch));
    }
    ~ReadWatch() { platform::WatchLogFileReads("", nullptr); }
};

void Append(const std::string& path, const std::string& bytes)
{
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::app);
    out << bytes;
}

std::unique_ptr<mailcut> ReaderOf(const std::string& kind)
{
    if (kind == "becky")
        return std::make_unique<becky>();
    return std::make_unique<note>();
}

TEST(ReadError, ALogThatGrowsWhileReadIsReadToItsSizeAtTheStart)
{
    // The writer appends two blocks' worth of mails for every block read,
    // faster than the reader goes (it stops after 48 blocks, so the test
    // ends even where the read would follow it).
    const struct {
        const char* kind;
        std::string log, more;
        std::size_t mails;
    } logs[] = {{"becky", BeckyLog(20000), BeckyLog(10000), 20000},
                {"note", NotesExport(32000), NotesExport(16000).substr(2), 32000}};
    for (const auto& l : logs) {
        SCOPED_TRACE(l.kind);
        const testutils::TempFile file(l.log);
        const std::uint64_t size = std::filesystem::file_size(file.Path());
        int appended = 0;
        ReadWatch watch(file.Path(), [&](std::uint64_t) {
            if (appended++ < 48)
                Append(file.Path(), l.more);
        });
        std::unique_ptr<mailcut> log = ReaderOf(l.kind);
        ASSERT_TRUE(log->Read(file.Path())) << log->ReadError();
        EXPECT_GT(appended, 1);
        // Only the mails present when Read started are counted, and the stamp keeps the starting
        // size.
        EXPECT_EQ(log->Mails.size(), l.mails);
        EXPECT_EQ(log->Stamp.Size, size);
    }
    // The detection of a text that grows as fast stops at its size too.
    const testutils::TempFile plain(std::string(1 << 20, 'x'));
    int grown = 0;
    std::uint64_t seen = 0;
    ReadWatch plainWatch(plain.Path(), [&](std::uint64_t read) {
        seen = read;
        if (grown++ < 48)
            Append(plain.Path(), std::string(std::size_t(1) << 20, 'y'));
    });
    std::string error;
    EXPECT_EQ(serch_log_type(plain.Path().c_str(), error), no_log_type);
    EXPECT_EQ(error, "");
    // The last count handed to the watch is the starting 1 MiB, so detection read no appended
    // byte.
    EXPECT_EQ(seen, std::uint64_t(1) << 20);
}

TEST(ReadError, ALogCutWhileReadIsAFailedRead)
{
    const testutils::TempFile beckyFile(BeckyLog(20000));
    const testutils::TempFile notesFile(NotesExport(32000));
    const struct {
        const char* kind;
        const testutils::TempFile& file;
    } logs[] = {{"becky", beckyFile}, {"note", notesFile}};
    for (const auto& l : logs) {
        SCOPED_TRACE(l.kind);
        const std::uint64_t size = std::filesystem::file_size(l.file.Path());
        const std::string whole = testutils::FileBytes(l.file.Path());
        // Cut to half after the first block; cut to nothing.
        for (const std::uint64_t cutTo : {size / 2, std::uint64_t(0)}) {
            SCOPED_TRACE("cut to " + std::to_string(cutTo));
            // Each cut starts again from the full contents.
            testutils::PutFile(l.file.Path(), whole);
            std::unique_ptr<mailcut> log = ReaderOf(l.kind);
            bool cut = false;
            {
                // The first read triggers the cut, so the file shrinks after the reader has taken
                // its size; with the second value the file is emptied.
                ReadWatch watch(l.file.Path(), [&](std::uint64_t) {
                    if (!cut)
                        std::filesystem::resize_file(std::filesystem::path(l.file.Path()), cutTo);
                    cut = true;
                });
                EXPECT_FALSE(log->Read(l.file.Path()));
            }
            EXPECT_TRUE(cut);
            // A shrinking file is a failed read with its own text, not an early end of file, and
            // no mail is kept.
            EXPECT_EQ(log->ReadError(), platform::kFileShrankText);
            EXPECT_EQ(log->ReadError(), "読み込み中にファイルが短くなりました");
            EXPECT_TRUE(log->Mails.empty());
        }
    }
}

#ifdef __linux__
TEST(ReadError, AFileThatOpensButCannotBeReadIsUnreadable)
{
    // /proc/self/mem opens as a regular file; its first read fails.
    std::string error;
    EXPECT_EQ(serch_log_type("/proc/self/mem", error), no_log_type);
    EXPECT_FALSE(error.empty());
    becky log;
    // Read reports the same failure, with a nonempty text, and stores nothing.
    EXPECT_FALSE(log.Read("/proc/self/mem"));
    EXPECT_FALSE(log.ReadError().empty());
    EXPECT_TRUE(log.Mails.empty());
}
#endif

}  // namespace
