/*
 * Tests the stored list of open log paths. WriteFileNames rewrites a [FileNames] section of
 * numbered FileName keys in an ini file, and ReadFileNames reads the values back as a list. The
 * cases compare exact file bytes and check renumbering, hand-edited sections, missing files or
 * sections, erasing the section, paths with blanks or quotes, paths with line breaks and a
 * repeated section. Each test works on its own Tavix.ini inside a fresh temporary folder.
 */
#include "settings/OpenFileList.h"

#include <gtest/gtest.h>

#include "tests/Utils/TempFolder.h"

using namespace settings;

namespace {

class OpenFileListTest : public ::testing::Test {
protected:
    testutils::TempFolder dir;
    // Declared after dir, so dir is constructed first. The file does not exist until a test writes
    // it, which the first check of MissingFileOrSectionGivesNoPaths relies on.
    std::string ini = dir.File("Tavix.ini");
};

TEST_F(OpenFileListTest, ThreePathsAreStoredAndReadBackInOrder)
{
    // The blank inside a path and the non-ASCII text are stored as written, as the exact bytes
    // checked below show.
    const std::vector<std::string> paths = {"/logs/zeta.log", "/logs/ア ルファ.txt", "/logs/beta.log"};
    WriteFileNames(ini, paths);
    // Keys number from 0 in list order, each line ends in a bare line feed, and values carry no
    // quotes.
    EXPECT_EQ(testutils::FileBytes(ini),
              "[FileNames]\nFileName0=/logs/zeta.log\nFileName1=/logs/ア ルファ.txt\nFileName2=/logs/beta.log\n");
    EXPECT_EQ(ReadFileNames(ini), paths);

    // After the first log was closed the remaining two become 0 and 1.
    WriteFileNames(ini, {paths[1], paths[2]});
    EXPECT_EQ(testutils::FileBytes(ini), "[FileNames]\nFileName0=/logs/ア ルファ.txt\nFileName1=/logs/beta.log\n");
}

TEST_F(OpenFileListTest, HandEditedSectionIsReadInTheOrderOfItsKeys)
{
    // Per the expected result, the section matches despite its case and the CRLF endings. Values
    // come in line order, not key number. The empty FileName0 and the line without '=' are
    // dropped, and the surrounding quotes of mine are removed. The repeated /logs/c.log is kept
    // once, and [Other] is ignored.
    testutils::PutFile(ini,
            "[WindowSate]\r\nTavixTop=3\r\n"
            "[filenames]\r\n"
            "FileName2=/logs/c.log\r\n"
            "mine = \"/logs/with blank .log \"\r\n"
            "FileName0=\r\n"
            "a comment line\r\n"
            "FileName1=/logs/a.log\r\n"
            "again=/logs/c.log\r\n"
            "[Other]\r\nx=/not/this\r\n");
    EXPECT_EQ(ReadFileNames(ini),
              (std::vector<std::string>{"/logs/c.log", "/logs/with blank .log ", "/logs/a.log"}));
}

TEST_F(OpenFileListTest, MissingFileOrSectionGivesNoPaths)
{
    EXPECT_TRUE(ReadFileNames(ini).empty());
    testutils::PutFile(ini, "[FileFont]\nName=x\n");
    EXPECT_TRUE(ReadFileNames(ini).empty());
}

TEST_F(OpenFileListTest, NoLogOpenErasesTheSectionAndKeepsTheRest)
{
    testutils::PutFile(ini, "[FileNames]\nFileName0=/a\nFileName1=/b\n[FileFont]\nName=x\n");
    // An empty list removes the whole section, header included, and leaves the following section
    // byte for byte.
    WriteFileNames(ini, {});
    EXPECT_EQ(testutils::FileBytes(ini), "[FileFont]\nName=x\n");
    EXPECT_TRUE(ReadFileNames(ini).empty());
}

TEST_F(OpenFileListTest, PathsWithOuterBlanksOrQuotesReadBackUnchanged)
{
    // The hand-edited case shows that the reader strips quotes, so an unchanged round trip means
    // these values are written in a form that reads back exactly. /a=b checks that only the first
    // '=' splits key from value.
    const std::vector<std::string> paths = {" /lead", "/trail\t", "\"/quoted\"", "'/single'",
                                            "/mid \"dle\" ok", "\"", "/a=b"};
    WriteFileNames(ini, paths);
    EXPECT_EQ(ReadFileNames(ini), paths);
}

TEST_F(OpenFileListTest, PathWithALineBreakIsNotStored)
{
    WriteFileNames(ini, {"/a", "/bad\nname", "/c"});
    // The entry with a line break is skipped and the later path takes index 1, so the numbering
    // has no gap.
    EXPECT_EQ(testutils::FileBytes(ini), "[FileNames]\nFileName0=/a\nFileName1=/c\n");
}

TEST_F(OpenFileListTest, RepeatedSectionKeepsTheSecondCopy)
{
    const std::string second = "[FileNames]\nFileName0=/old\n";
    // Only the first copy is read and rewritten, and the second stays as written. Here an empty
    // list clears the first copy's keys but keeps its header, unlike the single-section case.
    testutils::PutFile(ini, "[FileNames]\nFileName0=/x\n" + second);
    EXPECT_EQ(ReadFileNames(ini), (std::vector<std::string>{"/x"}));
    WriteFileNames(ini, {"/y", "/z"});
    EXPECT_EQ(testutils::FileBytes(ini), "[FileNames]\nFileName0=/y\nFileName1=/z\n" + second);
    WriteFileNames(ini, {});
    EXPECT_EQ(testutils::FileBytes(ini), "[FileNames]\n" + second);
    EXPECT_TRUE(ReadFileNames(ini).empty());
}

}  // namespace
