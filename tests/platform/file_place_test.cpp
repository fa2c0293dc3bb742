// What stands under a name, putting a file under a name without replacing
// what stands there, and the numbered names a taken name gives way to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/FilePlace.h"
#include "tests/Utils/TempFolder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::PathKind;
using platform::Placed;

// NumberedFileName puts "_n" before the last extension of the final path component; n of 1 leaves
// the name unchanged. For "a.b.eml" with 10 only ".eml" counts as the extension, giving
// "a.b_10.eml". A leading dot or a dot in a folder name is not treated as an extension.
TEST(NumberedFileName, NumberBeforeTheExtension)
{
    struct Case {
        const char* name;
        unsigned n;
        const char* numbered;
    } cases[] = {
        {"a.eml", 1, "a.eml"},     {"a.eml", 2, "a_2.eml"},         {"a.b.eml", 10, "a.b_10.eml"},
        {"README", 3, "README_3"}, {".profile", 2, ".profile_2"},   {"dir.x/README", 2, "dir.x/README_2"},
        {"", 2, "_2"},             {"資料.pdf", 2, "資料_2.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::NumberedFileName(c.name, c.n), c.numbered) << c.name << " " << c.n;
}

// Each test gets its own temporary folder, so names like "file" and "folder" never collide across
// tests.
class FilePlace : public ::testing::Test {
protected:
    testutils::TempFolder dir_{"tavix-place"};
};

TEST_F(FilePlace, KindOfWhatStandsUnderAName)
{
    const std::string file = dir_.Put("file", "x");
    fs::create_directory(dir_.Path() / "folder");
    EXPECT_EQ(platform::KindOfPath(file), PathKind::Regular);
    EXPECT_EQ(platform::KindOfPath(dir_.File("folder")), PathKind::Folder);
    EXPECT_EQ(platform::KindOfPath(dir_.File("missing")), PathKind::Missing);
    // A path below a missing name reports Missing, not an error.
    EXPECT_EQ(platform::KindOfPath(dir_.File("missing") + "/below"), PathKind::Missing);
    EXPECT_TRUE(platform::IsFolder(dir_.File("folder")));
    EXPECT_FALSE(platform::IsFolder(file));
#ifndef _WIN32
    fs::create_symlink(file, dir_.Path() / "link");
    fs::create_directory_symlink(dir_.Path() / "folder", dir_.Path() / "folder-link");
    ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0600), 0);
    EXPECT_EQ(platform::KindOfPath(dir_.File("link")), PathKind::SymbolicLink) << "a link is not followed";
    EXPECT_EQ(platform::KindOfPath(dir_.File("folder-link")), PathKind::SymbolicLink);
    EXPECT_TRUE(platform::IsFolder(dir_.File("folder-link"))) << "a link to a folder is one to write into";
    EXPECT_EQ(platform::KindOfPath(dir_.File("fifo")), PathKind::Other);
    EXPECT_EQ(platform::KindOfPath("/dev/null"), PathKind::Other);
#else
    EXPECT_EQ(platform::KindOfPath("NUL"), PathKind::Other);
#endif
}

// PlaceWithoutReplacing must report NameTaken for every kind of entry under the target, dangling
// links included, and leave both the target and the source as they were.
TEST_F(FilePlace, NothingStandingUnderTheNameIsReplaced)
{
    fs::create_directory(dir_.Path() / "folder");
    std::vector<std::string> taken = {dir_.Put("file", "theirs"), dir_.File("folder")};
#ifndef _WIN32
    fs::create_symlink(dir_.File("nowhere"), dir_.Path() / "dangling");
    fs::create_symlink(dir_.File("file"), dir_.Path() / "link");
    ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0600), 0);
    taken.insert(taken.end(), {dir_.File("dangling"), dir_.File("link"), dir_.File("fifo")});
#endif
    const std::string from = dir_.Put(".new", "mine");
    for (const std::string& to : taken) {
        const PathKind before = platform::KindOfPath(to);
        std::string error;
        EXPECT_EQ(platform::PlaceWithoutReplacing(from, to, &error), Placed::NameTaken) << to << " " << error;
        EXPECT_EQ(platform::KindOfPath(to), before) << to;
        EXPECT_EQ(testutils::FileBytes(from), "mine") << "left under its own name";
    }
    EXPECT_EQ(testutils::FileBytes(dir_.File("file")), "theirs");
    // Following the dangling link would have created "nowhere", so its absence shows the link was
    // not written through.
    EXPECT_FALSE(fs::exists(dir_.Path() / "nowhere")) << "no file made through a dangling link";

    std::string error;
    // On a free name the source is moved, not copied: afterwards it is Missing.
    EXPECT_EQ(platform::PlaceWithoutReplacing(from, dir_.File("free"), &error), Placed::Done) << error;
    EXPECT_EQ(testutils::FileBytes(dir_.File("free")), "mine");
    EXPECT_EQ(platform::KindOfPath(from), PathKind::Missing);
    // With the source gone the call fails and fills error rather than reporting NameTaken.
    EXPECT_EQ(platform::PlaceWithoutReplacing(from, dir_.File("other"), &error), Placed::Failed);
    EXPECT_FALSE(error.empty());
}

// A new file (an attachment saved) never replaces one already there: it
// takes the next free numbered name, and leaves no temporary file.
TEST_F(FilePlace, NewFileTakesTheNextFreeName)
{
    // The existing "_3" file makes the third write skip to "_4": one, two and four take the base
    // name, "_2" and "_4".
    const std::string path = dir_.File("資料.pdf");
    dir_.Put("資料_3.pdf", "third");
    struct Step {
        const char* text;
        const char* name;
    } steps[] = {{"one", "資料.pdf"}, {"two", "資料_2.pdf"}, {"four", "資料_4.pdf"}};
    for (const Step& step : steps) {
        const platform::NewFileResult r = platform::WriteNewFile(path, step.text);
        ASSERT_FALSE(r.error) << *r.error;
        EXPECT_EQ(r.path, dir_.File(step.name));
        EXPECT_EQ(testutils::FileBytes(r.path), step.text);
    }
    EXPECT_EQ(testutils::FileBytes(dir_.File("資料.pdf")), "one");
    EXPECT_EQ(testutils::FileBytes(dir_.File("資料_3.pdf")), "third");
    // Four entries are the three written files plus the existing "_3", so no temporary file is
    // left behind.
    EXPECT_EQ(testutils::CountEntries(dir_.Path()), 4);

    // The fault makes this write fail after two bytes; it is cleared straight away so later writes
    // are unaffected.
    platform::SetReplaceFaultAfterBytes(2);
    const platform::NewFileResult full = platform::WriteNewFile(path, "five");
    platform::SetReplaceFaultAfterBytes(std::nullopt);
    EXPECT_TRUE(full.error);
    EXPECT_EQ(testutils::CountEntries(dir_.Path()), 4) << "the temporary file removed";
    // A missing parent folder gives an error; the folder is not created.
    EXPECT_TRUE(platform::WriteNewFile(dir_.File("missing") + "/x", "x").error);
}

#ifndef _WIN32
// A name that nearly fills the file-name limit (255 bytes) still gets its
// hidden temporary name beside it (a Windows path that long would pass
// MAX_PATH anyway).
TEST_F(FilePlace, ReplacementOfALongName)
{
    // 246 + 8 = 254 bytes, one short of the limit, so any temporary name built beside it must not
    // lengthen it past 255.
    const std::string name = std::string(246, 'n') + ".ini.bak";  // 254 bytes
    const std::string path = dir_.File(name);
    ASSERT_EQ(platform::ReplaceFileContent(path, "first"), std::nullopt);
    ASSERT_EQ(platform::ReplaceFileContent(path, "second"), std::nullopt);
    EXPECT_EQ(testutils::FileBytes(path), "second");
    // One entry: only the replaced file remains, with no leftover temporary name.
    EXPECT_EQ(testutils::CountEntries(dir_.Path()), 1);
}
#endif

}  // namespace
