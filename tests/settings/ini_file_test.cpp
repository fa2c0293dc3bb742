/*
 * Tests IniFile. Reading is covered first: sections and keys matched without regard to case or
 * outer blanks, and values and integers parsed by fixed rules. For writes, the tests check that a
 * write changes only its own line, keeps the file's line ends and leaves unrelated or garbage
 * bytes untouched. A write goes through a temporary file that is flushed, closed and put in the
 * old file's place. Faults are injected by byte count or by a step hook, and a crash is played out
 * in a child process. Each test gets its own TempDir, so counting entries shows whether a
 * temporary file stayed behind.
 */
#include "platform/core/IniFile.h"

#include <cstdlib>

#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/core/AtomicFile.h"

using platform::IniFile;
using platform::IniWriteError;
using namespace std::string_literals;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Clearing the byte fault here keeps a test that stops early from leaving the fault on for the
    // tests after it.
    void TearDown() override { IniFile::SetWriteFaultAfterBytes(std::nullopt); }

    TempDir dir;
    std::string path = dir.File("settings.ini");
};

TEST_F(IniFileTest, MissingFileReadsAsEmpty)
{
    // A missing file reads as empty, every read returns its default, and reading never creates the
    // file.
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("FileFont", "Name", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("WindowSate", "TavixTop", 10), 10);
    EXPECT_TRUE(ini.ReadSection("FileNames").empty());
    EXPECT_FALSE(ini.SectionExists("FileNames"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCaseAndBlanks)
{
    // Blanks around section names, keys and values are ignored, and so is letter case. The same
    // rule applies to the names passed in, as " FileFont\t" shows.
    PutFile(path, "[ FileFont ]\n  Name = Arial \nSIZE=12\n[thredfont]\nname=Courier\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("filefont", "NAME", "x"), "Arial");
    EXPECT_EQ(ini.ReadInteger("FILEFONT", "size", 0), 12);
    EXPECT_EQ(ini.ReadString("ThredFont", "Name", "x"), "Courier");
    EXPECT_EQ(ini.ReadString("ThredFont", "Size", "x"), "x");
    EXPECT_TRUE(ini.SectionExists("THREDFONT"));
    EXPECT_TRUE(ini.ValueExists("fileFONT", "nAmE"));
    EXPECT_FALSE(ini.ValueExists("FileFont", "Color"));
    EXPECT_EQ(ini.ReadString(" FileFont\t", "  Name ", "x"), "Arial");

    // A write to an existing section adds the key under that section's own header. New sections
    // and keys are written with their blanks trimmed and with the spelling passed in.
    ini.WriteInteger("  thredFONT ", " Size ", 9);
    EXPECT_EQ(ini.ReadInteger("ThredFont", "size", 0), 9);
    ini.WriteInteger(" New ", " Key ", 1);
    EXPECT_EQ(ini.ReadInteger("new", "key", 0), 1);
    EXPECT_EQ(GetFile(path),
              "[ FileFont ]\n  Name = Arial \nSIZE=12\n[thredfont]\nname=Courier\nSize=9\n[New]\nKey=1\n");
}

struct ValueCase {
    std::string stored;
    std::string read;
};

TEST_F(IniFileTest, ValuesLoseOuterBlanksAndOnePairOfMatchingQuotes)
{
    // The value is trimmed first; then one outer pair of matching quotes, double or single, is
    // removed and the inner blanks stay. A lone quote or a mismatched pair stays as it is. ""
    // around "twice" loses only the outer pair. Everything after the first "=" is the value.
    const std::vector<ValueCase> cases = {
        {"plain", "plain"},
        {"  spaced\t ", "spaced"},
        {"\"a b\"", "a b"},
        {"'single'", "single"},
        {" \" inner blanks \" ", " inner blanks "},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"mixed'", "\"mixed'"},
        {"\"\"twice\"\"", "\"twice\""},
        {"a\"b\"", "a\"b\""},
        {"", ""},
        {"x=y", "x=y"},
    };
    for (const ValueCase& c : cases) {
        PutFile(path, "[S]\nk=" + c.stored + "\n");
        EXPECT_EQ(IniFile(path).ReadString("S", "k", "default"), c.read) << "stored: " << c.stored;
    }
}

struct IntegerCase {
    std::string stored;
    int read;
};

TEST_F(IniFileTest, IntegersAreDecimalWithOptionalSign)
{
    const int def = -777;
    // After trimming and quote removal, the rule is an optional sign followed by decimal digits
    // within int range. Anything else gives the default. "-0" gives 0 and "007" gives 7, while
    // 2147483648, one past INT_MAX, gives the default.
    const std::vector<IntegerCase> cases = {
        {"12", 12},         {"+7", 7},           {"-3", -3},          {" 42 ", 42},
        {"\"5\"", 5},       {"0", 0},            {"-0", 0},           {"007", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", def}, {"-2147483649", def}, {"99999999999999999999", def},
        {"12a", def},       {"$10", def},        {"0x10", def},       {"1 2", def},
        {"", def},          {"-", def},          {"+", def},          {"1.5", def},
        {"NotFound", def},  {"--1", def},
    };
    for (const IntegerCase& c : cases) {
        PutFile(path, "[S]\nk=" + c.stored + "\n");
        EXPECT_EQ(IniFile(path).ReadInteger("S", "k", def), c.read) << "stored: " << c.stored;
    }
}

TEST_F(IniFileTest, KeysAreListedInFileOrderAndLinesWithoutEqualsAreNoKeys)
{
    PutFile(path,
            "[FileNames]\n"
            "zeta=/z\n"
            "just a line\n"
            "; comment=not a key\n"
            "Alpha=/a\n"
            "\n"
            "=no name\n"
            "ZETA=/z2\n"
            "middle = /m\n"
            "[Other]\n"
            "beta=/b\n");
    IniFile ini(path);
    // Keys come in file order, each name once in any letter case. Lines without "=", lines with an
    // empty name and the ";" comment line are not keys.
    EXPECT_EQ(ini.ReadSection("filenames"), (std::vector<std::string>{"zeta", "Alpha", "middle"}));
    EXPECT_EQ(ini.ReadString("FileNames", "zeta", ""), "/z");  // the first copy of a key
    EXPECT_EQ(ini.ReadString("FileNames", "just a line", "missing"), "missing");
    EXPECT_EQ(ini.ReadString("FileNames", "; comment", "missing"), "missing");
}

TEST_F(IniFileTest, WriteCreatesTheFileAndAppendsSectionsAndKeys)
{
    // With no file yet, the first write creates it with LF line ends. A new section goes at the
    // end, and rewriting Size keeps its place.
    IniFile ini(path);
    ini.WriteString("FileFont", "Name", "Arial");
    ini.WriteInteger("FileFont", "Size", 12);
    ini.WriteString("ThredFont", "Name", "Courier");
    ini.WriteInteger("FileFont", "Size", -5);
    EXPECT_EQ(GetFile(path), "[FileFont]\nName=Arial\nSize=-5\n[ThredFont]\nName=Courier\n");
    EXPECT_EQ(ini.ReadInteger("FileFont", "Size", 0), -5);
}

TEST_F(IniFileTest, WriteChangesOnlyItsOwnLine)
{
    const std::string before =
        "; my notes\n"
        "[A]\n"
        "x = 1 \n"
        "junk line\n"
        "y=2\n"
        "\n"
        "\n"
        "[B]\n"
        "z=3";
    PutFile(path, before);
    IniFile ini(path);
    // The written line takes the given spelling of the key and loses its blanks. The junk line and
    // the notes line stay.
    ini.WriteString("a", "X", "one");
    EXPECT_EQ(GetFile(path),
              "; my notes\n[A]\nX=one\njunk line\ny=2\n\n\n[B]\nz=3");
    ini.WriteString("A", "new", "n");  // after the last line that is not blank
    EXPECT_EQ(GetFile(path),
              "; my notes\n[A]\nX=one\njunk line\ny=2\nnew=n\n\n\n[B]\nz=3");
    // Because z=3 had no line end, one is added before w=4 so the new key does not join that line.
    ini.WriteString("B", "w", "4");  // the last line had no line end
    EXPECT_EQ(GetFile(path),
              "; my notes\n[A]\nX=one\njunk line\ny=2\nnew=n\n\n\n[B]\nz=3\nw=4\n");
}

TEST_F(IniFileTest, CrLfFilesKeepTheirLineEnds)
{
    PutFile(path, "[WindowSate]\r\nTavixTop=5\r\n\r\n[FileFont]\r\nName=Arial\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("WindowSate", "TavixTop", 0), 5);
    EXPECT_EQ(ini.ReadString("FileFont", "Name", ""), "Arial");
    // New lines follow the file's CRLF ends. The new key goes before the blank line, and the new
    // section goes at the end.
    ini.WriteInteger("WindowSate", "TavixLeft", 7);
    ini.WriteString("FileNames", "FileName0", "/x");
    EXPECT_EQ(GetFile(path),
              "[WindowSate]\r\nTavixTop=5\r\nTavixLeft=7\r\n\r\n[FileFont]\r\nName=Arial\r\n"
              "[FileNames]\r\nFileName0=/x\r\n");
}

TEST_F(IniFileTest, EraseSectionTakesItsKeysAndLeavesTheRest)
{
    PutFile(path, "[A]\na=1\n[FileNames]\nFileName0=/x\nnote\n[B]\nb=2\n");
    IniFile ini(path);
    // The header and every line up to the next section go, including the non-key "note".
    ini.EraseSection("filenames");
    EXPECT_EQ(GetFile(path), "[A]\na=1\n[B]\nb=2\n");
    EXPECT_FALSE(ini.SectionExists("FileNames"));
    ini.EraseSection("Missing");  // nothing to do
    EXPECT_EQ(GetFile(path), "[A]\na=1\n[B]\nb=2\n");
    // Replacing A drops its old lines. The new copy is written after B, at the end.
    ini.ReplaceSection("A", {{"k", "v"}});
    EXPECT_EQ(GetFile(path), "[B]\nb=2\n[A]\nk=v\n");
}

TEST_F(IniFileTest, RepeatedSectionOnlyTheFirstCopyIsReadAndWritten)
{
    // A second [FileNames] copy sits after the first, along with CRLF lines and control bytes;
    // every later check expects this tail unchanged.
    const std::string rest = "[FileNames]\r\nFileName0=/second\r\n\x01\x02 garbage\n[Other]\nq=1\n";
    PutFile(path, "[FileNames]\nFileName0=/first\n" + rest);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("FileNames", "FileName0", ""), "/first");
    ini.WriteString("FileNames", "FileName1", "/added");
    EXPECT_EQ(GetFile(path), "[FileNames]\nFileName0=/first\nFileName1=/added\n" + rest);

    // Only the first copy's lines are replaced, in place at the front.
    ini.ReplaceSection("FileNames", {{"FileName0", "/new"}});
    EXPECT_EQ(GetFile(path), "[FileNames]\nFileName0=/new\n" + rest);

    // Erasing keeps the header of the first copy, so the second copy stays
    // unread and untouched.
    ini.EraseSection("FileNames");
    EXPECT_EQ(GetFile(path), "[FileNames]\n" + rest);
    EXPECT_TRUE(ini.ReadSection("FileNames").empty());
    EXPECT_EQ(ini.ReadString("FileNames", "FileName0", "none"), "none");
}

TEST_F(IniFileTest, BinaryGarbageIsReadWithoutHarmAndKeptOnWrite)
{
    // The fixed seed makes the same 200000 random bytes on every run, so a failure can be
    // repeated.
    std::mt19937 rng(12345);
    std::string garbage = "garbage\n";  // LF line ends
    for (int i = 0; i < 200000; ++i)
        garbage.push_back(char(rng() & 0xFF));
    // The s suffix keeps the embedded NUL bytes, which a plain literal would cut off.
    garbage += "\0\0[Sec\0tion]\r\r\n=\n[\n]\n"s;
    garbage.push_back('\xFF');  // no line end at the end
    PutFile(path, garbage);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("FileFont", "Name", "def"), "def");
    (void)ini.ReadSection("Sec");
    ini.WriteString("FileFont", "Name", "Arial");
    const std::string after = GetFile(path);
    ASSERT_GE(after.size(), garbage.size());
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    // The old bytes stay exactly as they were. Because the file did not end with a line end, one
    // is written before the new section.
    EXPECT_EQ(after.substr(garbage.size()), "\n[FileFont]\nName=Arial\n");
    EXPECT_EQ(ini.ReadString("FileFont", "Name", "def"), "Arial");
}

TEST_F(IniFileTest, NulBytesAndLongLinesAreOrdinaryBytes)
{
    // A 3 MiB value and a 2 MiB junk line check that long lines are neither cut nor split.
    const std::string longValue(3 << 20, 'v');
    const std::string longJunk(2 << 20, 'j');
    PutFile(path, "[S]\n" + longJunk + "\nnul=a\0b\nlong="s + longValue + "\nlast=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "nul", ""), "a\0b"s);
    EXPECT_EQ(ini.ReadString("S", "long", ""), longValue);
    EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"nul", "long", "last"}));
    // A NUL inside a key name and a value is stored and matched like any other byte.
    ini.WriteString("S", "k\0ey"s, "x\0y"s);
    EXPECT_EQ(ini.ReadString("S", "k\0ey"s, ""), "x\0y"s);
    EXPECT_EQ(ini.ReadString("S", "long", ""), longValue);
}

TEST_F(IniFileTest, Utf8BytesPassThroughInNamesAndValues)
{
    // A folder with non-ASCII characters checks that FsPath opens core paths. The value's UTF-8
    // bytes are written and read back unchanged.
    const std::string folder = dir.File("ログ ü");
    std::filesystem::create_directory(test_system::FsPath(folder));
    const std::string file = folder + "/Tavix.ini";
    IniFile ini(file);
    const std::string value = "/home/ユーザー/メール ログ.txt";
    ini.WriteString("FileNames", "FileName0", value);
    EXPECT_EQ(GetFile(file), "[FileNames]\nFileName0=" + value + "\n");
    EXPECT_EQ(ini.ReadString("FileNames", "FileName0", ""), value);
}

TEST_F(IniFileTest, WriteFailingHalfWayLeavesTheOldFileIntact)
{
    const std::string before = "[FileFont]\r\nName=Arial\r\nSize=9\r\n[Mine]\r\nkeep=this\r\n";
    PutFile(path, before);
    IniFile ini(path);
    // The write fails once 20 bytes have gone out, partway through the temporary file.
    IniFile::SetWriteFaultAfterBytes(20);
    try {
        ini.WriteString("FileFont", "Size", "12");
        FAIL() << "the write should fail";
    } catch (const IniWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_EQ(e.FileName(), path);
    }
    // The old file is untouched and the temporary file is gone; one entry means only settings.ini
    // remains.
    EXPECT_EQ(GetFile(path), before);
    EXPECT_EQ(CountEntries(dir.Path()), 1) << "the temporary file is left behind";

    // With the fault off, the same IniFile object writes normally, and the other section survives.
    IniFile::SetWriteFaultAfterBytes(std::nullopt);
    ini.WriteString("FileFont", "Size", "12");
    EXPECT_EQ(ini.ReadInteger("FileFont", "Size", 0), 12);
    EXPECT_EQ(ini.ReadString("Mine", "keep", ""), "this");
}

// A failure or a crash between the steps of a write (temporary file written;
// flushed and closed; put in the old file's place) leaves the old file or
// the new one, never a mix.
class IniFileStepFaultTest : public IniFileTest,
                             public ::testing::WithParamInterface<platform::ReplaceStep> {
protected:
    void TearDown() override
    {
        // The hook is cleared before the base TearDown so that later tests run without it.
        platform::SetReplaceStepHook({});
        IniFileTest::TearDown();
    }

    const std::string before = "[FileFont]\r\nName=Arial\r\nSize=9\r\n[Mine]\r\nkeep=this\r\n";
    const std::string after = "[FileFont]\r\nName=Arial\r\nSize=12\r\n[Mine]\r\nkeep=this\r\n";
};

TEST_P(IniFileStepFaultTest, AFailedStepLeavesTheOldFileAndNoTemporaryFile)
{
    PutFile(path, before);
    // The hook answers true at the chosen step, and the write treats that answer as a failure
    // there.
    platform::SetReplaceStepHook([step = GetParam()](platform::ReplaceStep at) { return at == step; });
    IniFile ini(path);
    EXPECT_THROW(ini.WriteString("FileFont", "Size", "12"), IniWriteError);
    EXPECT_EQ(GetFile(path), before);
    // After a failed step, only the old file is left in the folder.
    EXPECT_EQ(CountEntries(dir.Path()), 1);

    platform::SetReplaceStepHook({});
    ini.WriteString("FileFont", "Size", "12");
    EXPECT_EQ(GetFile(path), after);
    EXPECT_EQ(CountEntries(dir.Path()), 1);
}

// The crash runs in a child process (a death test), which on Windows and in
// the threadsafe style starts this test afresh: the child takes the file's
// path from the environment instead of making a folder of its own.
class IniFileCrashTest : public ::testing::TestWithParam<platform::ReplaceStep> {};

TEST_P(IniFileCrashTest, ACrashBetweenTheStepsLeavesTheOldFileWhole)
{
    // The parent sets this variable and the child reads it, so both use the same file.
    const char* const kPathVariable = "TAVIX_TEST_CRASH_INI";
    const std::string before = "[FileFont]\r\nName=Arial\r\nSize=9\r\n";
    const std::string after = "[FileFont]\r\nName=Arial\r\nSize=12\r\n";
    std::optional<TempDir> dir;
    std::string path;
    if (const char* inherited = std::getenv(kPathVariable)) {
        path = inherited;  // the child
    } else {
        dir.emplace();
        path = dir->File("settings.ini");
        PutFile(path, before);
        test_system::SetEnvironment(kPathVariable, path);
    }
    // The threadsafe style re-runs this test in the child, which is why the path comes from the
    // environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const platform::ReplaceStep step = GetParam();
    EXPECT_EXIT(
        {
            platform::SetReplaceStepHook([step](platform::ReplaceStep at) {
                if (at == step)
                    std::_Exit(7);  // the process ends here, as in a power cut
                return false;
            });
            IniFile(path).WriteString("FileFont", "Size", "12");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(7), "");
    // Emptying the variable makes later tests in this process, and their children, make folders of
    // their own.
    test_system::SetEnvironment(kPathVariable, "");
    ASSERT_TRUE(dir.has_value());
    EXPECT_EQ(GetFile(path), before);
    // The second entry is the temporary file left by the crash. The write below must still succeed
    // beside it.
    EXPECT_EQ(CountEntries(dir->Path()), 2) << "the crash leaves its temporary file beside the old one";
    // A later write still works beside the temporary file the crash left.
    IniFile(path).WriteString("FileFont", "Size", "12");
    EXPECT_EQ(GetFile(path), after);
}

// Names each instance by its step; any value other than TempWritten would be named TempFlushed.
std::string StepName(const ::testing::TestParamInfo<platform::ReplaceStep>& info)
{
    return info.param == platform::ReplaceStep::TempWritten ? "TempWritten" : "TempFlushed";
}

// Both suites use the same two steps, before and after the flush.
INSTANTIATE_TEST_SUITE_P(Steps, IniFileCrashTest,
                         ::testing::Values(platform::ReplaceStep::TempWritten,
                                           platform::ReplaceStep::TempFlushed),
                         StepName);

INSTANTIATE_TEST_SUITE_P(Steps, IniFileStepFaultTest,
                         ::testing::Values(platform::ReplaceStep::TempWritten,
                                           platform::ReplaceStep::TempFlushed),
                         StepName);

TEST_F(IniFileTest, WriteIntoAFolderThatIsAFileNamesTheFile)
{
    // A plain file stands where a folder is needed, so the ini path under it can never be created.
    PutFile(dir.File("plain"), "not a folder");
    const std::string bad = dir.File("plain") + "/Tavix.ini";
    IniFile ini(bad);
    EXPECT_EQ(ini.ReadString("FileNames", "FileName0", "def"), "def");
    try {
        ini.WriteString("FileNames", "FileName0", "/x");
        FAIL() << "the write should fail";
    } catch (const IniWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
    // ReplaceSection fails too; whatever it throws must be a std::runtime_error or derived from
    // one.
    EXPECT_THROW(ini.ReplaceSection("FileNames", {{"FileName0", "/x"}}), std::runtime_error);
}

#ifndef _WIN32
// File modes and symbolic links as POSIX has them.
TEST_F(IniFileTest, WriteKeepsTheModeAndWritesThroughASymbolicLink)
{
    PutFile(path, "[A]\na=1\n");
    ::chmod(path.c_str(), 0600);
    const std::string link = dir.File("link.ini");
    std::filesystem::create_symlink(path, link);
    IniFile(link).WriteString("A", "b", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(GetFile(path), "[A]\na=1\nb=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
#endif

TEST(IniFileParseInteger, SameRuleAsReadInteger)
{
    EXPECT_EQ(IniFile::ParseInteger("-12"), -12);
    // ParseInteger rejects " 1". Trimming happens in ReadInteger before it calls this, which is
    // why " 42 " reads as 42 above.
    EXPECT_FALSE(IniFile::ParseInteger(" 1").has_value());  // blanks go before parsing
    EXPECT_FALSE(IniFile::ParseInteger("").has_value());
}

}  // namespace
