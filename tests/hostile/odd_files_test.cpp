// Files that are no logs, or stop being files: empty, random bytes, a
// folder, a FIFO, a file removed between detection and reading. Nothing may
// crash or hang (ctest gives every test a short timeout), and a read that
// fails appends nothing and says nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "readers/LogType.h"
#include "readers/becky.h"
#include "readers/note.h"
#include "tests/hostile/CliProcess.h"
#include "tests/hostile/MessageRecorder.h"
#include "tests/hostile/ScratchFolder.h"

namespace {

std::unique_ptr<mailcut> MakeReader(int type)
{
    if (type == note_log_type)
        return std::make_unique<note>();
    return std::make_unique<becky>();
}

// A record already in the list before a read, so "nothing appended" and
// "nothing changed" can both be seen.
void PutMarkerMail(mailcut& log)
{
    MailLoginfo m;
    m.Subject = log.Texts.Keep("already here");
    m.MessageId = log.Texts.Keep("kept@x");
    log.Mails.push_back(m);
}

TEST(OddFiles, NonFilesAreNoLogAndCannotBeRead)
{
    ScratchFolder dir;
    const std::string folder = dir.File("folder.log");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = dir.File("fifo.log");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: opening it must not wait
    const std::string missing = dir.File("missing.log");

    for (const std::string& path : {folder, fifo, missing}) {
        SCOPED_TRACE(path);
        MessageRecorder messages;
        EXPECT_EQ(serch_log_type(path.c_str()), no_log_type);
        for (int type : {becky_log_type, note_log_type}) {
            std::unique_ptr<mailcut> log = MakeReader(type);
            PutMarkerMail(*log);
            EXPECT_FALSE(log->Read(path));
            ASSERT_EQ(log->Mails.size(), 1u);
            EXPECT_EQ(log->Mails.front().MessageId, "kept@x");
            EXPECT_TRUE(log->Hits.empty());
        }
        EXPECT_TRUE(messages.Texts().empty());
        const CliResult type = RunCli({"type", path});
        EXPECT_EQ(type.exitCode, 0);
        EXPECT_EQ(type.out, "-1\n");
        for (const char* command : {"tree", "mails"}) {
            const CliResult r = RunCli({command, path});
            EXPECT_EQ(r.exitCode, 1) << command;  // cannot be read
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST(OddFiles, FileRemovedBetweenDetectionAndReading)
{
    ScratchFolder dir;
    for (int type : {becky_log_type, note_log_type}) {
        const std::string text = type == becky_log_type
            ? std::string("From: a\nDate: Mon, 03 Feb 2003 10:00:00 +0900\nMessage-Id: <a@x>\n\nbody\n.\n"
                          "From: b\nDate: Mon, 03 Feb 2003 11:00:00 +0900\nMessage-Id: <b@x>\n\nbody\n.\n")
            : std::string("\f\n$AdditionalHeaders: Message-Id: <a@x>\nSubject:  s\n$Revisions: r\nbody\n\f\n");
        const std::string path = dir.Put("vanishing.log", text);
        ASSERT_EQ(serch_log_type(path.c_str()), type);
        std::unique_ptr<mailcut> log = MakeReader(type);
        PutMarkerMail(*log);
        ASSERT_EQ(std::remove(path.c_str()), 0);

        MessageRecorder messages;
        EXPECT_FALSE(log->Read(path));
        ASSERT_EQ(log->Mails.size(), 1u);
        EXPECT_EQ(log->Mails.front().Subject, "already here");
        EXPECT_TRUE(messages.Texts().empty());

        // The file comes back: the same reader object reads it on the next try.
        dir.Put("vanishing.log", text);
        EXPECT_TRUE(log->Read(path));
        EXPECT_GT(log->Mails.size(), 1u);
    }
}

TEST(OddFiles, EmptyFileIsNoLogAndHoldsNoMails)
{
    ScratchFolder dir;
    const std::string path = dir.Put("empty.log", "");
    MessageRecorder messages;
    EXPECT_EQ(serch_log_type(path.c_str()), no_log_type);
    for (int type : {becky_log_type, note_log_type}) {
        std::unique_ptr<mailcut> log = MakeReader(type);
        EXPECT_TRUE(log->Read(path));
        EXPECT_TRUE(log->Mails.empty());
    }
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(RunCli({"mails", path}).exitCode, 3);  // neither format
}

TEST(OddFiles, LogWithoutMailsSaysThereIsNoData)
{
    // Recognised (a "." line and a "From" line) but no complete mail.
    ScratchFolder dir;
    const std::string path = dir.Put("nomails.log", ".\nFrom: x\n");
    ASSERT_EQ(serch_log_type(path.c_str()), becky_log_type);
    const CliResult r = RunCli({"mails", path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("データがありません"), std::string::npos) << r.err;
}

// Random bytes, as they are and behind a marker pair of each format, so
// that both readers, threading and the searches see them.
TEST(OddFiles, RandomBytes)
{
    ScratchFolder dir;
    std::mt19937 rng(20240601);
    std::string noise(1 << 20, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    // Some line feeds, dots, form feeds and header names, so that the
    // parsers get past their first test now and then.
    const char* pieces[] = {"\n.\n", "\n\f\n", "\nMessage-Id: <", "\nIn-Reply-To: <", "\nDate: ",
                            ">\n", "\n$Revisions:\n", "\n$AdditionalHeaders: Message-Id: <"};
    for (int i = 0; i < 4000; ++i) {
        const char* p = pieces[rng() % std::size(pieces)];
        noise.replace(rng() % (noise.size() - 40), std::char_traits<char>::length(p), p);
    }
    const std::string prefixes[] = {"", ".\nFrom\n", "\f\n$Addit\n"};
    for (const std::string& prefix : prefixes) {
        const std::string path = dir.Put("noise.log", prefix + noise);
        const int type = serch_log_type(path.c_str());
        EXPECT_TRUE(type == no_log_type || type == becky_log_type || type == note_log_type);
        if (!prefix.empty()) {
            EXPECT_EQ(type, prefix[0] == '.' ? becky_log_type : note_log_type);
        }
        MessageRecorder messages;  // "これはだめ" may come; it must not stop anything
        for (int reader : {becky_log_type, note_log_type}) {
            std::unique_ptr<mailcut> log = MakeReader(reader);
            ASSERT_TRUE(log->Read(path));
            const std::size_t count = log->Mails.size();
            if (count == 0)
                continue;
            log->MakeThread();
            ASSERT_EQ(log->Mails.size(), count);
            int thread = 0;
            std::set<int> threads;
            for (const MailLoginfo& m : log->Mails) {
                if (m.Depth == 0)
                    ++thread;
                ASSERT_EQ(m.ThreadNo, thread);
                threads.insert(thread);
            }
            char empty[] = "";
            EXPECT_EQ(log->Serch(empty, SerchNew), static_cast<int>(threads.size()));
            char word[] = "\x81\x40Re";
            const int hits = log->Serch(word, SerchAnd);
            EXPECT_LE(hits, static_cast<int>(threads.size()));
        }
        const CliResult r = RunCli({"tree", path});
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 3) << r.exitCode << r.err;
    }
}

}  // namespace
