// A read that fails after the file has been opened is not the end of the
// file: Read fails, keeps nothing of that read and tells the system's text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ReaderFixtures.h"
#include "platform/core/LogFile.h"
#include "readers/LogType.h"
#include "readers/TextLineReader.h"
#include "readers/becky.h"
#include "readers/note.h"

namespace {

const char kLongLine[] = "a line of more words that makes each mail of these logs some two hundred bytes long";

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
    InjectedReadFailure(const std::string& path, std::uint64_t after) { platform::FailLogFileReads(path, after); }
    ~InjectedReadFailure() { platform::FailLogFileReads("", 0); }
};

const std::string kIoError = std::error_code(EIO, std::generic_category()).message();

struct Snapshot {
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
    const TempFile beckyFile(BeckyLog(20000));
    const TempFile notesFile(NotesExport(32000));
    const TempFile small(BeckyLog(3));
    const struct {
        const char* kind;
        const TempFile& file;
        std::size_t mails;
    } logs[] = {{"becky", beckyFile, 20000}, {"note", notesFile, 32000}};
    for (const auto& l : logs) {
        const std::uint64_t size = std::filesystem::file_size(l.file.path());
        ASSERT_GT(size, std::uint64_t(4) << 20) << l.kind;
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
                ASSERT_TRUE(log->Read(small.path()));
                ASSERT_EQ(log->Mails.size(), 3u);
            }
            const Snapshot before = Take(*log);
            const std::size_t reserved = log->Texts.BytesReserved();
            {
                InjectedReadFailure failure(l.file.path(), after);
                EXPECT_FALSE(log->Read(l.file.path()));
            }
            EXPECT_EQ(log->ReadError(), kIoError);
            const Snapshot afterwards = Take(*log);
            EXPECT_EQ(afterwards.at, before.at);
            EXPECT_EQ(afterwards.bodies, before.bodies);
            EXPECT_EQ(log->Texts.BytesReserved(), reserved);
            // The same object reads the whole file once the disk is well.
            ASSERT_TRUE(log->Read(l.file.path()));
            EXPECT_EQ(log->ReadError(), "");
            EXPECT_EQ(log->Mails.size(), before.at.size() + l.mails);
        }
    }
}

TEST(ReadError, OpenFailureTellsTheSystemsText)
{
    becky log;
    EXPECT_FALSE(log.Read("/nonexistent-folder/none.log"));
    EXPECT_EQ(log.ReadError(), std::error_code(ENOENT, std::generic_category()).message());
    note notes;
    EXPECT_FALSE(notes.Read(std::filesystem::temp_directory_path().string()));
    EXPECT_EQ(notes.ReadError(), std::error_code(EISDIR, std::generic_category()).message());
}

TEST(ReadError, DetectionTellsAFailedReadFromAFileOfNeitherFormat)
{
    const TempFile beckyFile(BeckyLog(2000));
    const TempFile plain(std::string(300000, 'x'));
    std::string error;
    {
        // Detection stops at the first mail: a failure further on is not seen.
        InjectedReadFailure failure(beckyFile.path(), 100000);
        EXPECT_EQ(serch_log_type(beckyFile.path().c_str(), error), becky_log_type);
        EXPECT_EQ(error, "");
    }
    for (const std::uint64_t after : {std::uint64_t(0), std::uint64_t(200000)}) {
        InjectedReadFailure failure(plain.path(), after);
        EXPECT_EQ(serch_log_type(plain.path().c_str(), error), no_log_type);
        EXPECT_EQ(error, kIoError) << after;
        EXPECT_EQ(serch_log_type(plain.path().c_str()), no_log_type);
    }
    EXPECT_EQ(serch_log_type(plain.path().c_str(), error), no_log_type);
    EXPECT_EQ(error, "");
    EXPECT_EQ(serch_log_type("/nonexistent-folder/none.log", error), no_log_type);
    EXPECT_EQ(error, std::error_code(ENOENT, std::generic_category()).message());
}

#ifdef __linux__
TEST(ReadError, AFileThatOpensButCannotBeReadIsUnreadable)
{
    // /proc/self/mem opens as a regular file; its first read fails.
    std::string error;
    EXPECT_EQ(serch_log_type("/proc/self/mem", error), no_log_type);
    EXPECT_FALSE(error.empty());
    becky log;
    EXPECT_FALSE(log.Read("/proc/self/mem"));
    EXPECT_FALSE(log.ReadError().empty());
    EXPECT_TRUE(log.Mails.empty());
}
#endif

}  // namespace
