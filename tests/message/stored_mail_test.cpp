// A mail read back from its log by its range: shown while the log is what
// was loaded, the stored fields (and the reason) once it is not.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "message/MailShow.h"
#include "readers/becky.h"
#include "readers/note.h"
#include "tests/Utils/TempFolder.h"

namespace {

// kMail1 uses CR LF and ends with the line "." that closes a mail in the becky log; its body is
// base64 of UTF-8 text.
const std::string kMail1 =
    "From: Taro <taro@example.jp>\r\nTo: hanako@example.jp\r\nSubject: first\r\n"
    "Date: Mon, 3 Feb 2003 09:12:34 +0900\r\nMessage-Id: <1@x>\r\nMIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n5pel5pys6Kqe\r\n.\r\n";
// kMail2 uses bare LF and replies to kMail1; the tests put it last, so its terminator is the log's
// final bytes.
const std::string kMail2 =
    "From: Hanako <hanako@example.jp>\nSubject: second\nDate: Tue, 4 Feb 2003 09:12:34 +0900\n"
    "Message-Id: <2@x>\nIn-Reply-To: <1@x>\n\nplain reply\n.\n";

void Write(const std::string& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, so any later read
    // sees the new bytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(StoredMail, BeckyMailsShownFromTheirRanges)
{
    testutils::TempFolder folder;
    const std::string path = folder.File("log.txt");
    Write(path, kMail1 + kMail2);
    becky log;
    ASSERT_TRUE(log.Read(path));
    ASSERT_EQ(log.Mails.size(), 2u);
    const MailLoginfo& first = log.Mails.front();
    // ShowMail takes the log's path, the stamp recorded when the log was read, and the mail's
    // record; true marks the becky log format.
    message::MailShowing shown = message::ShowMail(path, log.Stamp, first, true);
    EXPECT_EQ(shown.status, message::StoredStatus::Ok);
    EXPECT_EQ(shown.mail.text, "日本語\n");
    EXPECT_EQ(message::FormatAddresses(shown.mail.to), "hanako@example.jp");
    const message::StoredMail source =
        message::ReadStoredMail(path, log.Stamp, first.RangeStart, first.RangeEnd, true);
    EXPECT_EQ(source.bytes, kMail1) << "the source is the stored bytes, CRs and terminator included";

    // The log changes under the viewer: same size, other bytes at the end.
    std::string changed = kMail1 + kMail2;
    // In kMail1 + kMail2, size() - 2 is the "." of the last ".\n", so the file keeps its size but
    // loses the last terminator.
    changed[changed.size() - 2] = 'x';
    Write(path, changed);
    shown = message::ShowMail(path, log.Stamp, log.Mails.back(), true);
    EXPECT_EQ(shown.status, message::StoredStatus::Changed);
    // When the log has changed, the text comes from the fields the reader kept at load time; the
    // expected value starts with the empty line that came before the body.
    EXPECT_EQ(shown.mail.text, "\nplain reply\n") << "the stored body instead, as the reader kept it";
    EXPECT_EQ(shown.mail.subject, "second");

    // Gone altogether.
    std::remove(path.c_str());
    // Once the file is gone, the status is CannotRead and the error string says why.
    shown = message::ShowMail(path, log.Stamp, first, true);
    EXPECT_EQ(shown.status, message::StoredStatus::CannotRead);
    EXPECT_FALSE(shown.error.empty());
}

// One opening for many mails, as a search over every mail or an export
// reads them: the same bytes as a file per mail; a log changed before the
// opening gives every mail as changed.
TEST(StoredMail, OneOpeningForManyMails)
{
    testutils::TempFolder folder;
    const std::string path = folder.File("log.txt");
    Write(path, kMail1 + kMail2 + kMail2);
    becky log;
    ASSERT_TRUE(log.Read(path));
    // StoredMailFile opens the log once with the loaded stamp; each Read then checks and returns
    // one range.
    message::StoredMailFile file(path, log.Stamp);
    for (const MailLoginfo& m : log.Mails) {
        const message::StoredMail once = file.Read(m.RangeStart, m.RangeEnd, true);
        EXPECT_EQ(once.status, message::StoredStatus::Ok);
        EXPECT_EQ(once.bytes, message::ReadStoredMail(path, log.Stamp, m.RangeStart, m.RangeEnd, true).bytes);
        // The ShowMail overload that takes the open file must show the same text as the one that
        // takes the path.
        EXPECT_EQ(message::ShowMail(file, m, true).mail.text, message::ShowMail(path, log.Stamp, m, true).mail.text);
    }
    // A range one byte past kMail1 ends inside kMail2's first line rather than on a terminator, so
    // it gives Changed although the file is untouched: the end of the range itself is checked.
    EXPECT_EQ(file.Read(0, kMail1.size() + 1, true).status, message::StoredStatus::Changed) << "no terminator there";
    // After the append, a new StoredMailFile checked against the old stamp gives Changed even for
    // the first mail, whose bytes are still the same.
    Write(path, kMail1 + kMail2 + kMail2 + "more\n");
    message::StoredMailFile grown(path, log.Stamp);
    EXPECT_EQ(grown.Read(0, kMail1.size(), true).status, message::StoredStatus::Changed);
    // A file that does not exist gives CannotRead rather than Changed.
    message::StoredMailFile missing(folder.File("none.txt"), log.Stamp);
    EXPECT_EQ(missing.Read(0, kMail1.size(), true).status, message::StoredStatus::CannotRead);
}

TEST(StoredMail, ChangedLogs)
{
    testutils::TempFolder folder;
    const std::string path = folder.File("log.txt");
    const std::string log = kMail2 + kMail2;
    struct Case {
        const char* name;
        std::string now;
        // When sameStamp is set, the stamp takes the new file's modification time, so only the
        // size or the bytes can reveal the change.
        bool sameStamp;  // the test keeps the loaded stamp's time
    };
    const std::vector<Case> cases = {
        {"grown", log + "more\n", false},
        {"shrunk", log.substr(0, log.size() - 3), false},
        {"same size, terminator gone", log.substr(0, log.size() - 2) + "x\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(path, log);
        becky reader;
        ASSERT_TRUE(reader.Read(path));
        Write(path, c.now);
        LogStamp stamp = reader.Stamp;
        if (c.sameStamp) {
            becky now;
            ASSERT_TRUE(now.Read(path));
            // The stamp is copied and its Modified set to the rewritten file's, so the recorded
            // size and other fields stay those of the loaded log.
            stamp.Modified = now.Stamp.Modified;  // as if written within the same tick
        }
        // The last mail is the one whose range reaches the changed end.
        const MailLoginfo& m = reader.Mails.back();
        EXPECT_EQ(message::ReadStoredMail(path, stamp, m.RangeStart, m.RangeEnd, true).status,
                  message::StoredStatus::Changed);
    }
}

TEST(StoredMail, NotesDocumentFields)
{
    testutils::TempFolder folder;
    const std::string path = folder.File("notes.txt");
    // The fields come from the From, SendTo, CopyTo and PostedDate lines, and the form feed line
    // ends the document; the names stay as written, the date stays as text, the raw subject bytes
    // are expected as テスト, and lines starting with $ do not show in the text.
    const std::string doc =
        "$AdditionalHeaders: Message-Id: <n1@x>\nSubject: \x83\x65\x83\x58\x83\x67\nFrom: CN=Taro/O=Example\n"
        "SendTo: CN=Hanako/O=Example, CN=Jiro/O=Example\nCopyTo: CN=Saburo/O=Example\n"
        "PostedDate: 03/02/03 9:12:34\n$Revisions: 1\nbody line\n\f\n";
    Write(path, doc);
    note log;
    ASSERT_TRUE(log.Read(path));
    ASSERT_EQ(log.Mails.size(), 1u);
    // false marks the note format rather than the becky one.
    const message::MailShowing shown = message::ShowMail(path, log.Stamp, log.Mails.front(), false);
    ASSERT_EQ(shown.status, message::StoredStatus::Ok);
    EXPECT_EQ(shown.mail.subject, "テスト");
    EXPECT_EQ(message::FormatAddresses(shown.mail.from), "CN=Taro/O=Example");
    EXPECT_EQ(message::FormatAddresses(shown.mail.to), "CN=Hanako/O=Example, CN=Jiro/O=Example");
    EXPECT_EQ(message::FormatAddresses(shown.mail.cc), "CN=Saburo/O=Example");
    EXPECT_EQ(shown.mail.date, "03/02/03 9:12:34");
    EXPECT_EQ(shown.mail.text, "body line\n");
}

// A line longer than the reader's buffer comes in pieces, and the piece "."
// (or a piece starting with a form feed) ends the mail there: every mail so
// ended reads back as unchanged, whole and streamed, and shows from its bytes.
TEST(StoredMail, LinesCutAsTheReaderCutsThem)
{
    testutils::TempFolder folder;
    const std::string path = folder.File("log.txt");
    const std::string next =
        "From: b@example.jp\nSubject: next\nDate: Tue, 4 Feb 2003 09:12:34 +0900\nMessage-Id: <b@x>\n\n"
        "next body\n.\n";
    // Puts line as the whole body after a fixed header, so each case decides where the long line
    // and its "." fall.
    auto longMail = [&](const std::string& line) {
        return "From: a@example.jp\nSubject: long\nDate: Mon, 3 Feb 2003 09:12:34 +0900\nMessage-Id: <a@x>\n\n" +
               line;
    };
    struct Case {
        const char* name;
        std::string log;
        bool beckyLog;
        std::size_t mails;
    };
    // A line of piece bytes fills one piece exactly, so the "." that follows it starts a piece of
    // its own.
    const std::size_t piece = becky::kLineBuffer - 1;
    const std::string notesHead = "$AdditionalHeaders: Message-Id: <n@x>\nSubject: s\n$Revisions: 1\n";
    // Every case expects two mails: the long one, ended where its "." piece or form feed piece
    // falls, and another; for the other cases the ending comes from the file's end or from a byte
    // 26.
    const std::vector<Case> cases = {
        {"4,095 bytes, then .", longMail(std::string(piece, 'x') + ".\n") + next, true, 2},
        {"2 x 4,095 bytes, then .", longMail(std::string(2 * piece, 'x') + ".\n") + next, true, 2},
        {"3 x 4,095 bytes, then . and CR LF", longMail(std::string(3 * piece, 'x') + ".\r\n") + next, true, 2},
        {"CRs inside the cut line", longMail("\r" + std::string(piece, 'x') + "\r.\r\r\n") + next, true, 2},
        {"the file's last line", next + longMail(std::string(piece, 'x') + "."), true, 2},
        {"a byte 26 after the last .", next + longMail(std::string(piece, 'x') + ".\x1a" + "junk"), true, 2},
        {"Notes: a form feed after 4,095 bytes",
         notesHead + std::string(note::kLineBufferSize - 1, 'x') + "\f tail\n" + notesHead + "b\n\f\n", false, 2},
        {"Notes: a byte 26 after the last document", notesHead + "b\n\f\n" + notesHead + "c\n\x1a" + "junk", false,
         2},
        {"Notes: a byte 26 inside the last line", notesHead + "b\n\f\n" + notesHead + "c\x1a" + "junk\n", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(path, c.log);
        // A mailcut pointer lets the same loop drive both the becky and the note reader.
        std::unique_ptr<mailcut> log;
        if (c.beckyLog)
            log = std::make_unique<becky>();
        else
            log = std::make_unique<note>();
        ASSERT_TRUE(log->Read(path));
        ASSERT_EQ(log->Mails.size(), c.mails);
        for (const MailLoginfo& m : log->Mails) {
            const message::StoredMail stored =
                message::ReadStoredMail(path, log->Stamp, m.RangeStart, m.RangeEnd, c.beckyLog);
            EXPECT_EQ(stored.status, message::StoredStatus::Ok);
            // The stored bytes must be exactly the written slice that the reader's range covers.
            EXPECT_EQ(stored.bytes, c.log.substr(m.RangeStart, m.RangeEnd - m.RangeStart));
            std::string streamed, error;
            // StreamStoredMail hands the same bytes to the callback in parts; joined together,
            // they must equal the whole read.
            EXPECT_EQ(message::StreamStoredMail(path, log->Stamp, m.RangeStart, m.RangeEnd, c.beckyLog,
                                                [&](std::string_view part) { streamed.append(part); }, error),
                      message::StoredStatus::Ok);
            EXPECT_EQ(streamed, stored.bytes);
            const message::MailShowing shown = message::ShowMail(path, log->Stamp, m, c.beckyLog);
            EXPECT_EQ(shown.status, message::StoredStatus::Ok);
            // In the long mail the only "." is the terminator piece, so a "." in the text would
            // mean the terminator was shown as part of the body.
            if (c.beckyLog && shown.mail.subject == "long") {
                EXPECT_EQ(shown.mail.text.find('.'), std::string::npos) << "the terminator piece is not text";
            }
        }
    }
}

// Streaming: a changed end gives nothing at all; the cut stays the reader's.
TEST(StoredMail, StreamChecksTheEndFirst)
{
    testutils::TempFolder folder;
    const std::string path = folder.File("log.txt");
    Write(path, kMail2 + kMail2);
    becky reader;
    ASSERT_TRUE(reader.Read(path));
    std::string changed = kMail2 + kMail2;
    // Replaces the last terminator's "." and copies the new modification time into the stamp, so
    // only the range's end shows the change.
    changed[changed.size() - 2] = 'x';
    Write(path, changed);
    becky now;
    ASSERT_TRUE(now.Read(path));
    LogStamp stamp = reader.Stamp;
    stamp.Modified = now.Stamp.Modified;
    const MailLoginfo& m = reader.Mails.back();
    std::string streamed, error;
    EXPECT_EQ(message::StreamStoredMail(path, stamp, m.RangeStart, m.RangeEnd, true,
                                        [&](std::string_view part) { streamed.append(part); }, error),
              message::StoredStatus::Changed);
    // Since the callback appends every part it gets, an empty string proves it was never called.
    EXPECT_EQ(streamed, "") << "nothing handed on before the end was checked";
}

}  // namespace

// A byte 26 ends the text: the document it closes ends there (with it), not
// at the end of the file, and is shown without what follows.
TEST(StoredMail, NotesDocumentClosedByAByte26)
{
    testutils::TempFolder folder;
    const std::string path = folder.File("notes.txt");
    const std::string doc = "$AdditionalHeaders: Message-Id: <n1@x>\nSubject: s\nPostedDate: 03/02/03 9:12:34\n"
                            "$Revisions: 1\nbody line\n";
    // After the byte 26 come a line shaped like a header and 3,000 more bytes; none of it may join
    // the document or the text.
    Write(path, doc + "\x1a" + "Subject: junk after the end\n" + std::string(3000, 'j'));
    note log;
    ASSERT_TRUE(log.Read(path));
    ASSERT_EQ(log.Mails.size(), 1u);
    EXPECT_EQ(log.Mails.front().RangeEnd, doc.size());  // at the byte 26, which the text never holds
    const message::MailShowing shown = message::ShowMail(path, log.Stamp, log.Mails.front(), false);
    ASSERT_EQ(shown.status, message::StoredStatus::Ok);
    // The text stops at the body line, without the byte 26 or anything after it.
    EXPECT_EQ(shown.mail.text, "body line\n");
}
