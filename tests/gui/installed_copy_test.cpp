// An installed copy: its program folder cannot be written, so the settings go
// to the user's configuration folder and come back from there; the help page
// is found in the prefix's share folder.
#include <memory>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include "app/fmain.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "platform/core/FolderWritable.h"
#include "platform/core/IniFile.h"
#include "platform/widgets/HelpFile.h"
#include "settings/SettingsFiles.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

class InstalledCopyTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Fresh folders per test: the configuration folder must start empty.
        home_ = std::make_unique<QTemporaryDir>();
        program_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        QVERIFY(program_->isValid());
        QVERIFY(logs_.isValid());
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->filePath("config")));
        // The program folder is read-only. The superuser could still write
        // into it, so the folder check is told the same: a test as root then
        // sees what an ordinary user of an installed copy sees.
        QVERIFY(QFile::setPermissions(program_->path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const std::string programDir = PathBytes(program_->path() + QLatin1Char('/'));
        settings::SetFolderWritableCheck([programDir](const std::string& folder) {
            return folder != programDir && platform::FolderWritable(folder);
        });
    }
    void cleanup()
    {
        if (Tavix)
            DestroyMainWindow();
        settings::SetFolderWritableCheck({});
        QFile::setPermissions(program_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program_.reset();
        home_.reset();
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }

    void settingsLiveInTheConfigurationFolder()
    {
        const QString a = WriteBeckyLog(logs_, "a.log", ChainThreads(4, 2));
        const QString b = WriteBeckyLog(logs_, "b.log", ChainThreads(3, 1));
        const QString config = home_->filePath("config/TAVIX");
        QVERIFY(!QFileInfo::exists(config));  // made when needed

        CreateMainWindow(program_->path());
        QCOMPARE(QString::fromStdString(Tavix->IniFileName), config + QStringLiteral("/Tavix.ini"));
        {
            OpenDialogAnswer answer(QStringList{a, b});
            Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        }
        frmFile->setGeometry(30, 20, 210, 110);
        Tavix->close();
        DestroyMainWindow();

        QVERIFY(QDir(program_->path()).isEmpty());  // nothing beside the executable
        platform::IniFile ini(PathBytes(config + QStringLiteral("/Tavix.ini")));
        QCOMPARE(ini.ReadSection("FileNames"), (std::vector<std::string>{"FileName0", "FileName1"}));
        QCOMPARE(ini.ReadInteger("WindowSate", "frmFileLeft", 0), 30);

        // The next start of the installed copy reads them from there.
        CreateMainWindow(program_->path());
        QCOMPARE(Tavix->Window.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(Tavix->Window[1]->GetFileName()), b);
        QCOMPARE(frmFile->geometry(), QRect(30, 20, 210, 110));
    }

    void anotherNameKeepsItsOwnSettingsFileThere()
    {
        CreateMainWindow(program_->path(), QStringLiteral("mailview"));
        const QString config = home_->filePath("config/TAVIX/");
        QCOMPARE(QString::fromStdString(settings::SettingsFileName()), config + QStringLiteral("mailview.ini"));
        QCOMPARE(QString::fromStdString(settings::OpenFileListName()), config + QStringLiteral("Tavix.ini"));
        {
            OpenDialogAnswer answer(QStringList{WriteBeckyLog(logs_, "c.log", ChainThreads(2, 1))});
            Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        }
        Tavix->close();
        DestroyMainWindow();
        QVERIFY(QFileInfo::exists(config + QStringLiteral("mailview.ini")));
        QVERIFY(QFileInfo::exists(config + QStringLiteral("Tavix.ini")));
        QVERIFY(QDir(program_->path()).isEmpty());
    }

    void aWritableProgramFolderKeepsTheSettingsBesideIt()
    {
        settings::SetFolderWritableCheck({});
        QFile::setPermissions(program_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CreateMainWindow(program_->path());
        Tavix->close();
        DestroyMainWindow();
        QVERIFY(QFileInfo::exists(program_->filePath("Tavix.ini")));
        QVERIFY(!QFileInfo::exists(home_->filePath("config/TAVIX/Tavix.ini")));
    }

    void helpPageBesideTheExecutableOrInTheSharedFolder()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QString bin = prefix.filePath("bin/");
        QDir().mkpath(bin);
        // Neither: the path beside the executable, which opens nothing.
        QCOMPARE(platform::HelpFilePath(bin), bin + QStringLiteral("Tavix.html"));
        // Installed: prefix/share/tavix/.
        Touch(prefix.filePath("share/tavix/Tavix.html"));
        QCOMPARE(platform::HelpFilePath(bin), prefix.filePath("share/tavix/Tavix.html"));
        // The build tree (or a copy in one folder): beside the executable first.
        Touch(bin + QStringLiteral("Tavix.html"));
        QCOMPARE(platform::HelpFilePath(bin), bin + QStringLiteral("Tavix.html"));
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> program_;
    QTemporaryDir logs_;
    QByteArray previousConfig_;
};

TAVIX_GUI_TEST_MAIN(InstalledCopyTest)
#include "installed_copy_test.moc"
