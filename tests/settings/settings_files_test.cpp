/*
 * Tests how ini file names follow from the executable path, and which stores end up sharing a
 * file. SettingsFileName replaces the last extension of the executable's name with .ini.
 * OpenFileListName gives that same file when the stem is Tavix in any case, and otherwise
 * Tavix.ini in the same folder. StoreARun writes a font, a file list and window placement under a
 * given executable's names, so later tests can count the files made and check what a renamed
 * executable reads back.
 */
#include "settings/SettingsFiles.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include "platform/core/IniFile.h"
#include "settings/CWindowState.h"
#include "settings/FontSettings.h"
#include "settings/OpenFileList.h"
#include "TempDir.h"

using namespace settings;

namespace {

// One row of expected names: the executable path and the two ini paths derived from it.
struct NameCase {
    const char* executable;
    const char* settings;
    const char* fileList;
};

TEST(SettingsFiles, NamesBesideTheExecutable)
{
    // The .hidden row keeps its leading dot as part of the name, and the dot in my.tools is not
    // taken as an extension. Tavix.old.exe loses only .exe, so its stem is not Tavix. A bare name
    // with no folder yields bare ini names.
    const NameCase cases[] = {
        {"/opt/tavix/Tavix", "/opt/tavix/Tavix.ini", "/opt/tavix/Tavix.ini"},
        {"/opt/tavix/Tavix.exe", "/opt/tavix/Tavix.ini", "/opt/tavix/Tavix.ini"},
        {"/opt/tavix/TAVIX.EXE", "/opt/tavix/TAVIX.ini", "/opt/tavix/TAVIX.ini"},
        {"/opt/tavix/tavix", "/opt/tavix/tavix.ini", "/opt/tavix/tavix.ini"},
        {"/opt/tavix/viewer", "/opt/tavix/viewer.ini", "/opt/tavix/Tavix.ini"},
        {"/opt/tavix/viewer.bin", "/opt/tavix/viewer.ini", "/opt/tavix/Tavix.ini"},
        {"/opt/my.tools/viewer", "/opt/my.tools/viewer.ini", "/opt/my.tools/Tavix.ini"},
        {"/opt/tavix/Tavix.old.exe", "/opt/tavix/Tavix.old.ini", "/opt/tavix/Tavix.ini"},
        {"/opt/tavix/.hidden", "/opt/tavix/.hidden.ini", "/opt/tavix/Tavix.ini"},
        {"/opt/ツール/ビューア", "/opt/ツール/ビューア.ini", "/opt/ツール/Tavix.ini"},
        {"viewer", "viewer.ini", "Tavix.ini"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(SettingsFileName(c.executable), c.settings) << c.executable;
        EXPECT_EQ(OpenFileListName(c.executable), c.fileList) << c.executable;
    }
}

TEST(SettingsFiles, RunningExecutableNamesItsOwnFolder)
{
    const std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    // rfind finds the last separator and +1 keeps it, so dir + "Tavix.ini" is a full path in that
    // folder.
    const std::string dir = exe.substr(0, exe.rfind('/') + 1);
    EXPECT_EQ(SettingsFileName(), SettingsFileName(exe));
    EXPECT_EQ(OpenFileListName(), dir + "Tavix.ini");  // the test binary is not called Tavix

    // A folder that could be written (this one does not exist).
    SetFolderWritableCheck([](const std::string&) { return true; });
    SetExecutablePath("/elsewhere/viewer");
    EXPECT_EQ(ExecutablePath(), "/elsewhere/viewer");
    EXPECT_EQ(SettingsFileName(), "/elsewhere/viewer.ini");
    EXPECT_EQ(OpenFileListName(), "/elsewhere/Tavix.ini");
    // Both overrides are restored here, with nullopt and an empty function, so they do not outlive
    // the test. ExecutablePath then names the running binary again.
    SetExecutablePath(std::nullopt);
    SetFolderWritableCheck({});
    EXPECT_EQ(ExecutablePath(), exe);
}

// Everything a run stores, under the names of the given executable.
void StoreARun(const std::string& exe, const std::vector<std::string>& logs)
{
    // The size and colour differ from the defaults, so a reader that got the defaults can be told
    // apart from one that read this file.
    FontSetting font = FontSetting::Default();
    font.font.setPointSize(17);
    font.color = clRed;
    SaveFont(SettingsFileName(exe), "ThredFont", font);

    QMainWindow main;
    main.setObjectName("Tavix");
    // The area and form become children of main through setCentralWidget and addSubWindow, so Qt
    // deletes them with main.
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    auto* form = new QWidget;
    form->setObjectName("frmFile");
    area->addSubWindow(form)->setGeometry(7, 8, 200, 100);
    main.setGeometry(30, 40, 700, 500);
    WriteFileNames(OpenFileListName(exe), logs);
    // Clear first drops any earlier placement, so SaveForms writes exactly the current windows.
    CWindowState state(SettingsFileName(exe));
    state.Clear();
    state.SaveForms(&main);
}

TEST(SettingsFiles, UnderTheNameTavixEverythingIsInOneFile)
{
    TempDir dir;
    const std::string exe = dir.File("Tavix");
    StoreARun(exe, {"/logs/a.log"});
    // A single entry shows that the file list, the placement and the font all went into Tavix.ini.
    EXPECT_EQ(CountEntries(dir.Path()), 1);
    platform::IniFile ini(dir.File("Tavix.ini"));
    EXPECT_TRUE(ini.SectionExists("FileNames"));
    EXPECT_TRUE(ini.SectionExists("WindowSate"));
    EXPECT_TRUE(ini.SectionExists("ThredFont"));
}

TEST(SettingsFiles, AnotherBaseNameStartsFromTheDefaultsButKeepsTheFileList)
{
    TempDir dir;
    const std::vector<std::string> logs = {"/logs/a.log", "/logs/b.log", "/logs/c.log"};
    StoreARun(dir.File("Tavix"), logs);

    // The same folder, the executable renamed.
    const std::string renamed = dir.File("mailview");
    // The list is still found because OpenFileListName falls back to Tavix.ini for any other stem.
    // The settings name becomes mailview.ini, which does not exist yet.
    EXPECT_EQ(ReadFileNames(OpenFileListName(renamed)), logs);
    FontSetting font = FontSetting::Default();
    LoadFont(SettingsFileName(renamed), "ThredFont", font);
    // With no mailview.ini, the font, the clWindowText colour and the 10, 10, 300, 150 placement
    // are all defaults.
    EXPECT_EQ(font.font, FontSetting::Default().font);
    EXPECT_EQ(font.color, clWindowText);

    QMainWindow main;
    main.setObjectName("Tavix");
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    auto* form = new QWidget;
    form->setObjectName("frmFile");
    QMdiSubWindow* sub = area->addSubWindow(form);
    CWindowState(SettingsFileName(renamed)).LoadForms(&main);
    EXPECT_EQ(main.frameGeometry(), QRect(10, 10, 300, 150));
    EXPECT_EQ(sub->geometry(), QRect(10, 10, 300, 150));

    // The renamed program keeps its own settings from now on.
    StoreARun(renamed, logs);
    // After this run, mailview.ini holds the font and placement, but the file list again went to
    // Tavix.ini, so the folder holds exactly two entries.
    EXPECT_TRUE(std::filesystem::exists(dir.File("mailview.ini")));
    EXPECT_FALSE(platform::IniFile(dir.File("mailview.ini")).SectionExists("FileNames"));
    EXPECT_EQ(CountEntries(dir.Path()), 2);
}

}  // namespace
