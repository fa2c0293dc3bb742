// The export writers: file names, the mbox From line and quoting, CSV
// fields, .eml bytes, and whole exports that are cancelled, meet a full
// disk or an unwritable folder, or find their log changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "export/ExportList.h"
#include "export/MailExport.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FilePlace.h"
#include "tests/Utils/TempFolder.h"

namespace {

using mailexport::Format;

// A name is the date made into YYYYMMDD-HHMMSS, then "_", the cleaned subject and ".eml". Path
// separators, control characters and characters Windows forbids become "_" one each
// ("a\tb\r\nc\x01" gives a_b__c_). A reserved device name gets a leading "_", and an empty or
// dots-only subject becomes no-subject. Trailing dots and spaces go, and characters that reverse
// or hide text are dropped.
TEST(EmlFileName, HostileSubjectsMadeSafe)
{
    struct Case {
        const char* subject;
        const char* name;
    } cases[] = {
        {"Hello", "20030203-091234_Hello.eml"},
        {"../../etc/passwd", "20030203-091234__.._etc_passwd.eml"},
        {"C:\\Windows\\system32", "20030203-091234_C__Windows_system32.eml"},
        {"a\tb\r\nc\x01", "20030203-091234_a_b__c_.eml"},
        {"what? <yes> | \"no\" *", "20030203-091234_what_ _yes_ _ _no_ _.eml"},
        {"CON", "20030203-091234__CON.eml"},
        {"...", "20030203-091234_no-subject.eml"},
        {"", "20030203-091234_no-subject.eml"},
        {" trailing dots. . ", "20030203-091234_trailing dots.eml"},
        {"資料.pdf", "20030203-091234_資料.pdf.eml"},
        {"\xff\xfe bad utf-8", "20030203-091234_\xEF\xBF\xBD\xEF\xBF\xBD bad utf-8.eml"},
        // U+202E turns the rest around on screen: "invoiceexe.xml"; U+200B, U+2066 and U+FEFF show nothing.
        {"invoice\xE2\x80\xAElmx.exe", "20030203-091234_invoicelmx.exe.eml"},
        {"\xEF\xBB\xBF" "a\xE2\x80\x8B" "b\xE2\x81\xA6" "c", "20030203-091234_abc.eml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mailexport::EmlFileName("2003/02/03 09:12:34", c.subject), c.name) << c.subject;
    // Without a date, "nodate" takes the place of the stamp.
    EXPECT_EQ(mailexport::EmlFileName("", "x"), "nodate_x.eml");
}

TEST(EmlFileName, LengthCappedBetweenCharacters)
{
    std::string subject;
    // 100 characters of three bytes each make 300 bytes, more than the cap.
    for (int i = 0; i < 100; ++i)
        subject += "件";  // three bytes each
    const std::string name = mailexport::EmlFileName("2003/02/03 09:12:34", subject);
    // 16 bytes are the stamp "20030203-091234_" and 4 are ".eml", which leaves the subject part.
    const std::string body = name.substr(16, name.size() - 16 - 4);
    EXPECT_LE(body.size(), mailexport::kMaxEmlSubjectBytes);
    // A length divisible by 3 shows the cut fell between characters.
    EXPECT_EQ(body.size() % 3, 0u) << "cut inside a character";
    EXPECT_EQ(name.substr(name.size() - 4), ".eml");
}

TEST(NameTaker, NumbersWhereNamesMeet)
{
    // The callback tells which names the folder already holds, here only b.eml. Take returns the
    // first free name and numbers repeats from _2.
    mailexport::NameTaker names([](const std::string& n) { return n == "b.eml"; });
    EXPECT_EQ(names.Take("a.eml"), "a.eml");
    EXPECT_EQ(names.Take("a.eml"), "a_2.eml");
    // Names are compared without case: a.eml and a_2.eml are taken, so A.EML gets _3.
    EXPECT_EQ(names.Take("A.EML"), "A_3.EML");  // the same name on Windows
    EXPECT_EQ(names.Take("b.eml"), "b_2.eml");  // in the folder already
}

// n mails of one name in a folder that holds n of its numbered names
// already: each name goes on from where the last one stopped.
TEST(NameTaker, ManyOfOneNameTakeLinearLooks)
{
    // The folder holds the first 2000 numbered forms of a.eml, so the Takes must return numbers
    // 2001 onward, one after another.
    constexpr unsigned kPresent = 2000, kTaken = 2000;
    std::set<std::string> present;
    for (unsigned n = 1; n <= kPresent; ++n)
        present.insert(platform::NumberedFileName("a.eml", n));
    std::size_t looks = 0;
    mailexport::NameTaker names([&](const std::string& name) {
        ++looks;
        return present.count(name) > 0;
    });
    for (unsigned i = 1; i <= kTaken; ++i)
        ASSERT_EQ(names.Take("a.eml"), platform::NumberedFileName("a.eml", kPresent + i));
    // This allows 3 × 4000 = 12000 looks in all. Starting each search from _2 would need millions.
    EXPECT_LE(looks, 3u * (kPresent + kTaken)) << "the numbers were counted up from _2 for every mail";
}

TEST(Mbox, FromLineAndQuoting)
{
    // The From line is the sender, then the date in asctime form with the day padded by a space.
    EXPECT_EQ(mailexport::MboxFromLine("a@example.jp", "2003/02/03 09:12:34"),
              "From a@example.jp Mon Feb  3 09:12:34 2003\n");
    // An empty sender becomes MAILER-DAEMON, and 29 February of a leap year is accepted.
    EXPECT_EQ(mailexport::MboxFromLine("", "2024/02/29 23:59:59"), "From MAILER-DAEMON Thu Feb 29 23:59:59 2024\n");
    // A sender with a space is replaced the same way, and a date that cannot be read falls back to
    // the Unix epoch.
    EXPECT_EQ(mailexport::MboxFromLine("a b@x", "garbage"), "From MAILER-DAEMON Thu Jan  1 00:00:00 1970\n");
    std::string out;
    // CRLF becomes LF. A line reading "From " after any run of ">" gets one more ">", while "From"
    // alone, ">>From" without a space, " From x" and "..dot" stay. The message ends with a newline
    // and then a blank line.
    mailexport::AppendMboxMessage(out, "From x Thu Jan  1 00:00:00 1970\n",
                                  "Subject: s\r\n\r\nFrom me\r\n>From you\r\n>>From\r\nFrom\r\n From x\r\n..dot");
    EXPECT_EQ(out, "From x Thu Jan  1 00:00:00 1970\nSubject: s\n\n>From me\n>>From you\n>>From\nFrom\n From x\n..dot\n\n");
}

TEST(Csv, FieldsQuotedAsRfc4180)
{
    // A field is quoted only when it holds a comma, a quote or a line break; quotes inside are
    // doubled.
    EXPECT_EQ(mailexport::CsvField("plain"), "plain");
    EXPECT_EQ(mailexport::CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(mailexport::CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(mailexport::CsvField("two\nlines"), "\"two\nlines\"");
    // Cells a spreadsheet would run as formulas stay text.
    EXPECT_EQ(mailexport::CsvField("=HYPERLINK(\"http://x\")"), "\"'=HYPERLINK(\"\"http://x\"\")\"");
    // A leading +, - or @ is prefixed with an apostrophe, as = is above. The = case also holds
    // quotes, so it is quoted after the prefix.
    EXPECT_EQ(mailexport::CsvField("+1"), "'+1");
    EXPECT_EQ(mailexport::CsvField("-2"), "'-2");
    EXPECT_EQ(mailexport::CsvField("@SUM(A1)"), "'@SUM(A1)");
    // Only the first character counts for the prefix.
    EXPECT_EQ(mailexport::CsvField("a=b"), "a=b");
    // Fields are joined by commas, an empty one stays empty, and CRLF ends the record.
    EXPECT_EQ(mailexport::CsvRecord({"a", "", "b,c"}), "a,,\"b,c\"\r\n");
    // The CSV opens with the UTF-8 byte-order mark.
    EXPECT_EQ(mailexport::CsvHead().substr(0, 3), "\xEF\xBB\xBF");
}

TEST(Eml, StoredBytesWithCrLfWithoutTerminator)
{
    // LF becomes CRLF, the closing "." line is dropped, and "..x" is kept as stored.
    EXPECT_EQ(mailexport::EmlBytes("A: 1\n\nbody\n..x\n.\n", true), "A: 1\r\n\r\nbody\r\n..x\r\n");
    // Input already in CRLF is not doubled.
    EXPECT_EQ(mailexport::EmlBytes("A: 1\r\n\r\nbody\r\n.\r\n", true), "A: 1\r\n\r\nbody\r\n");
}

// A Becky log of n mails, opened and loaded as the program does.
class ExportRun : public ::testing::Test {
protected:
    // Mail i has the seconds i in its date, padded to two digits, and the subject "mail i". Its
    // body starts with "From ", which the mbox writer must quote. Every call here passes at most
    // 40, so the seconds stay valid.
    void Load(int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "From: u" + std::to_string(i) + "@example.jp\nSubject: mail " + std::to_string(i) +
                    "\nDate: Mon, 3 Feb 2003 09:12:" + (i < 10 ? "0" : "") + std::to_string(i) +
                    " +0900\nMessage-Id: <" + std::to_string(i) + "@x>\n\nFrom the body " + std::to_string(i) +
                    "\n.\n";
        logPath_ = dir_.Put("a.log", text);
        ASSERT_EQ(logs_.Open(logPath_), session::OpenResult::Opened);
        ASSERT_TRUE(logs_.Load(0));
        list_.AddLog(logs_[0]);
        ASSERT_EQ(list_.Items().size(), static_cast<std::size_t>(n));
        // These bytes are kept so TearDown can check the export left the log as loaded.
        logBytes_ = testutils::FileBytes(logPath_);
    }
    // Every name in the output folder but the log.
    std::vector<std::string> Outputs() const
    {
        // Eml exports into dir_ itself, so this also lists their files and any temporary file.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
            if (e.path().filename() != "a.log") {
                names.push_back(e.path().filename().string());
            }
        return names;
    }
    void TearDown() override
    {
        // This clears any write fault a test set, so the next test writes normally.
        platform::SetReplaceFaultAfterBytes(std::nullopt);
        if (!logPath_.empty()) {
            EXPECT_EQ(testutils::FileBytes(logPath_), logBytes_) << "the log was changed";
        }
    }

    testutils::TempFolder dir_{"tavix-export"};
    session::OpenLogs logs_;
    mailexport::ExportList list_;
    std::string logPath_, logBytes_;
};

TEST_F(ExportRun, CancelLeavesNoFile)
{
    Load(5);
    for (Format format : {Format::Mbox, Format::Csv, Format::Eml}) {
        WorkProgress progress;
        mailexport::Options options;
        // afterMail gets the number of mails done, so cancelling at 3 of 5 stops the export
        // partway.
        options.afterMail = [&](std::size_t done) {
            if (done == 3)
                progress.Cancel();
        };
        // Eml writes into dir_ itself so that Outputs() sees its files; the other formats write to
        // dir_/out.
        const std::string target = format == Format::Eml ? dir_.Path().string() : dir_.File("out");
        const mailexport::Result r = mailexport::Export(list_.Items(), format, target, progress, options);
        EXPECT_TRUE(r.cancelled);
        // The streamed message is built only on failure, so front() is never read from an empty
        // list.
        EXPECT_TRUE(Outputs().empty()) << Outputs().front();
    }
}

TEST_F(ExportRun, CancelKeepsTheOldFile)
{
    Load(3);
    const std::string target = dir_.Put("out.mbox", "old");
    WorkProgress progress;
    mailexport::Options options;
    // Cancelling happens after the first mail.
    options.afterMail = [&](std::size_t) { progress.Cancel(); };
    EXPECT_TRUE(mailexport::Export(list_.Items(), Format::Mbox, target, progress, options).cancelled);
    EXPECT_EQ(testutils::FileBytes(target), "old");
    // Only out.mbox remains, with no temporary file beside it.
    EXPECT_EQ(Outputs().size(), 1u);
}

TEST_F(ExportRun, FullDiskReportedAndNothingLeft)
{
    Load(40);
    for (Format format : {Format::Mbox, Format::Csv, Format::Eml}) {
        // Replace writes fail after 60 bytes for Eml and after 500 for the one-file formats;
        // TearDown clears this.
        platform::SetReplaceFaultAfterBytes(format == Format::Eml ? 60 : 500);
        const std::string target = format == Format::Eml ? dir_.Path().string() : dir_.File("out");
        const mailexport::Result r = mailexport::Export(list_.Items(), format, target, NoProgress());
        EXPECT_FALSE(r.Ok());
        EXPECT_FALSE(r.cancelled);
        EXPECT_NE(r.error.find("space"), std::string::npos) << r.error;
        // Whatever the run wrote before the failure is gone.
        EXPECT_TRUE(Outputs().empty()) << Outputs().front();
    }
}

TEST_F(ExportRun, UnwritableTargetReported)
{
    Load(2);
    const std::string file = dir_.Put("plain", "x");
    struct Case {
        Format format;
        std::string target;
    } cases[] = {
        {Format::Mbox, file + "/out.mbox"},
        {Format::Csv, dir_.File("missing") + "/out.csv"},
        {Format::Eml, dir_.File("missing")},
        {Format::Eml, file},
    };
    // The targets are under a regular file or in a missing folder, or they are folder targets that
    // are missing or a regular file. Each must fail with an error text.
    for (const Case& c : cases) {
        const mailexport::Result r = mailexport::Export(list_.Items(), c.format, c.target, NoProgress());
        EXPECT_FALSE(r.Ok()) << c.target;
        EXPECT_FALSE(r.error.empty()) << c.target;
    }
    // Only the file made above remains.
    EXPECT_EQ(Outputs(), std::vector<std::string>{"plain"});
}

TEST_F(ExportRun, ChangedLogStopsTheExport)
{
    Load(3);
    // The log grows after it was loaded. logBytes_ follows it, so TearDown compares with the grown
    // file.
    const std::string appended = logBytes_ + "more\n";
    testutils::PutFile(logPath_, appended);
    logBytes_ = appended;
    const mailexport::Result r = mailexport::Export(list_.Items(), Format::Mbox, dir_.File("out"), NoProgress());
    // The change is reported by the log's path, and no output is written.
    EXPECT_EQ(r.error, "has changed since it was read");
    EXPECT_EQ(r.errorPath, logPath_);
    EXPECT_EQ(Outputs().size(), 0u);
}

TEST_F(ExportRun, EmlFilesHoldTheStoredBytes)
{
    Load(3);
    const std::string out = dir_.File("eml");
    std::filesystem::create_directory(out);
    const mailexport::Result r = mailexport::Export(list_.Items(), Format::Eml, out, NoProgress());
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.mails, 3u);
    // The name comes from the date 09:12:01 and the subject "mail 1". The content is in CRLF
    // without the "." line, and "From the body" is not quoted as it is in mbox.
    EXPECT_EQ(testutils::FileBytes(out + "/20030203-091201_mail 1.eml"),
              "From: u1@example.jp\r\nSubject: mail 1\r\nDate: Mon, 3 Feb 2003 09:12:01 +0900\r\n"
              "Message-Id: <1@x>\r\n\r\nFrom the body 1\r\n");
    EXPECT_EQ(testutils::CountEntries(out), 3);
}

// Names another program takes while the export writes (after the names
// were chosen, before the files are put under them): nothing of theirs is
// replaced, and the mails take the next free names.
TEST_F(ExportRun, EmlNeverReplacesANameTakenMeanwhile)
{
    Load(3);
    const std::string out = dir_.File("eml");
    std::filesystem::create_directory(out);
    const std::string victim = dir_.Put("victim", "keep");
    mailexport::Options options;
    // At done == 3 a regular file takes the name of mail 0, and a link to victim takes the name of
    // mail 1.
    options.afterMail = [&](std::size_t done) {
        if (done != 3)
            return;
        testutils::PutFile(out + "/20030203-091200_mail 0.eml", "theirs");
        std::filesystem::create_symlink(victim, out + "/20030203-091201_mail 1.eml");
    };
    const mailexport::Result r = mailexport::Export(list_.Items(), Format::Eml, out, NoProgress(), options);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.mails, 3u);
    // The foreign file and the link's target keep their content, mails 0 and 1 move to _2, and
    // mail 2 keeps its name.
    EXPECT_EQ(testutils::FileBytes(out + "/20030203-091200_mail 0.eml"), "theirs");
    EXPECT_TRUE(std::filesystem::is_symlink(out + "/20030203-091201_mail 1.eml"));
    EXPECT_EQ(testutils::FileBytes(victim), "keep");
    EXPECT_NE(testutils::FileBytes(out + "/20030203-091200_mail 0_2.eml").find("From the body 0"), std::string::npos);
    EXPECT_NE(testutils::FileBytes(out + "/20030203-091201_mail 1_2.eml").find("From the body 1"), std::string::npos);
    EXPECT_NE(testutils::FileBytes(out + "/20030203-091202_mail 2.eml").find("From the body 2"), std::string::npos);
    // 3 mails plus 2 foreign names make 5.
    EXPECT_EQ(testutils::CountEntries(out), 5) << "no temporary file left";
}

// An mbox or CSV target that is no regular file is refused before anything
// is written, and left as it is; a symbolic link is not followed.
TEST_F(ExportRun, TargetThatIsNoRegularFileRefused)
{
    Load(2);
    // A link to a file, a link to nowhere, a FIFO and a folder are each a target that both formats
    // must refuse.
    const std::string victim = dir_.Put("victim", "keep");
    std::filesystem::create_symlink(victim, dir_.File("link"));
    std::filesystem::create_symlink(dir_.File("nowhere"), dir_.File("dangling"));
    ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir_.File("folder"));
    struct Case {
        std::string name;
        const char* error;
    } cases[] = {
        {"link", "symbolic link"},
        {"dangling", "symbolic link"},
        {"fifo", "no regular file"},
        {"folder", "is a folder"},
    };
    for (Format format : {Format::Mbox, Format::Csv}) {
        for (const Case& c : cases) {
            const std::string target = dir_.File(c.name);
            const mailexport::Result r = mailexport::Export(list_.Items(), format, target, NoProgress());
            // Fault::Target names the target, not the log, as the cause.
            EXPECT_EQ(r.fault, mailexport::Fault::Target) << c.name;
            EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
            EXPECT_EQ(r.errorPath, target);
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("link")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("dangling")));
    // The dangling link was not followed into creating its target.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("nowhere")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir_.File("fifo")));
    EXPECT_EQ(testutils::FileBytes(victim), "keep");
    // Six entries remain: a.log, victim, link, dangling, fifo and folder.
    EXPECT_EQ(testutils::CountEntries(dir_.Path()), 6) << "no temporary file left";
}

// A regular target is replaced and keeps its permission bits.
TEST_F(ExportRun, ReplacedTargetKeepsItsMode)
{
    Load(2);
    for (mode_t mode : {0600, 0640, 0604}) {
        for (Format format : {Format::Mbox, Format::Csv}) {
            const std::string target = dir_.Put("out", "old");
            // Put writes "old" before each run, and chmod then sets the mode, so the umask plays
            // no part.
            ASSERT_EQ(::chmod(target.c_str(), mode), 0);
            const mailexport::Result r = mailexport::Export(list_.Items(), format, target, NoProgress());
            ASSERT_TRUE(r.Ok()) << r.error;
            EXPECT_NE(testutils::FileBytes(target), "old");
            struct stat st;
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            // Only the permission bits are compared.
            EXPECT_EQ(st.st_mode & 0777, mode);
        }
    }
}

// A target whose name nearly fills the file-name limit: the temporary name
// beside it stays within the limit too.
TEST_F(ExportRun, TargetOfALongName)
{
    Load(2);
    // The second is cut for its temporary name inside a character.
    for (const std::string& name : {std::string(250, 'm'), std::string(242, 'x') + "\xE4\xBB\xB6" "zz.csv"}) {
        // The names are 250 bytes, and 242 + 3 + 6 = 251 bytes with a three-byte character near
        // the end.
        const std::string target = dir_.File(name);
        const mailexport::Result r = mailexport::Export(list_.Items(), Format::Csv, target, NoProgress());
        EXPECT_TRUE(r.Ok()) << name.size() << ": " << r.error;
        EXPECT_NE(testutils::FileBytes(target).find("mail 1"), std::string::npos);
    }
    // a.log and the two targets remain, so no temporary file was left.
    EXPECT_EQ(testutils::CountEntries(dir_.Path()), 3);
}

}  // namespace
