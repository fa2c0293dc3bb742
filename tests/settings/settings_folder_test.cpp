// Where the ini files go: beside the executable when its folder can be
// written, else in the user's configuration folder; and the system's answer
// to "can this folder be written", asked as an ordinary user.
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <filesystem>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/core/FolderWritable.h"
#include "settings/SettingsFiles.h"
#include "TempDir.h"

using namespace settings;

namespace {

// The answer of FolderWritable(folder) in a process that runs as the user
// nobody when we are the superuser (who may write anywhere), else as we are.
bool WritableForAnOrdinaryUser(const std::string& folder)
{
    if (::geteuid() != 0)
        return platform::FolderWritable(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(3);
        ::_exit(platform::FolderWritable(folder) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 3) << "could not become an ordinary user";
    return WEXITSTATUS(status) == 1;
}

TEST(FolderWritable, AsksTheSystemWithTheProcesssRights)
{
    TempDir dir;
    const std::string folder = dir.Path().string();
    ::chmod(folder.c_str(), 0777);  // everybody may write
    EXPECT_TRUE(WritableForAnOrdinaryUser(folder));
    EXPECT_TRUE(WritableForAnOrdinaryUser(folder + "/"));
    ::chmod(folder.c_str(), 0555);  // an installed program's folder
    EXPECT_FALSE(WritableForAnOrdinaryUser(folder));
    ::chmod(folder.c_str(), 0700);
    EXPECT_FALSE(platform::FolderWritable(folder + "/missing"));
    EXPECT_TRUE(platform::FolderWritable(folder));  // our own folder
}

class IniFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousName_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName("TAVIX");
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home_.File("config").c_str());
        SetExecutablePath(program_.File("Tavix"));
    }
    void TearDown() override
    {
        SetExecutablePath(std::nullopt);
        SetFolderWritableCheck({});
        qputenv("XDG_CONFIG_HOME", previousConfig_);
        QCoreApplication::setApplicationName(previousName_);
    }
    TempDir home_;
    TempDir program_;
    QString previousName_;
    QByteArray previousConfig_;
};

TEST_F(IniFolder, WritableProgramFolderHoldsBothFiles)
{
    std::string asked;
    SetFolderWritableCheck([&asked](const std::string& folder) {
        asked = folder;
        return true;
    });
    EXPECT_EQ(SettingsFileName(), program_.File("Tavix.ini"));
    EXPECT_EQ(asked, program_.File(""));
    EXPECT_EQ(OpenFileListName(), program_.File("Tavix.ini"));
    EXPECT_FALSE(std::filesystem::exists(home_.File("config")));
}

TEST_F(IniFolder, ReadOnlyProgramFolderMovesBothToTheConfigurationFolder)
{
    SetFolderWritableCheck([](const std::string&) { return false; });
    const std::string config = home_.File("config/TAVIX/");
    EXPECT_EQ(SettingsFileName(), config + "Tavix.ini");
    EXPECT_EQ(OpenFileListName(), config + "Tavix.ini");
    EXPECT_TRUE(std::filesystem::is_directory(config));  // made for the writes to come

    // Under another name, its own settings file there and "Tavix.ini" beside it.
    SetExecutablePath(program_.File("mailview.bin"));
    EXPECT_EQ(SettingsFileName(), config + "mailview.ini");
    EXPECT_EQ(OpenFileListName(), config + "Tavix.ini");
}

}  // namespace
