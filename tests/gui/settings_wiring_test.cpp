// The settings as the running program uses them: placement and open files
// written at close and restored at the next start, fonts applied to every
// window, and a close that goes on when the settings cannot be written.
#include <fstream>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QScopeGuard>
#include <QTest>
#include <QTreeView>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailPane.h"
#include "forms/MailTextView.h"
#include "forms/MailTreeModel.h"
#include "forms/fSerch.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "platform/core/IniFile.h"
#include "settings/FontDialog.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

std::string IniPath(const QString& dir, const QString& name)
{
    return PathBytes(dir + QLatin1Char('/') + name);
}

}  // namespace

class SettingsWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(logs_.isValid());
        QVERIFY(program_.isValid());
        // Every test starts without the settings an earlier one left.
        QVERIFY(QDir(program_.path()).removeRecursively());
        QVERIFY(QDir().mkpath(program_.path()));
        a_ = WriteBeckyLog(logs_, "a.log", ChainThreads(4, 2));
        b_ = WriteBeckyLog(logs_, "b.log", ChainThreads(6, 3));
        c_ = WriteBeckyLog(logs_, "c.log", ChainThreads(3, 1));
    }
    void cleanup()
    {
        if (Tavix)
            DestroyMainWindow();
        settings::SetFontDialogHook({});
    }

    void firstRunPlacesTheWindowsAtTheDefaults()
    {
        CreateMainWindow(program_.path());
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("Infomation"));
        QVERIFY(Tavix->Window.empty());
        QCOMPARE(Tavix->frameGeometry().topLeft(), QPoint(10, 10));
        QCOMPARE(Tavix->frameGeometry().width(), 300);  // outer bounds, as stored
        // The menu bar and the tool bar give the main window a least height;
        // 150 stands unless that is more.
        const int frame = Tavix->frameGeometry().height() - Tavix->geometry().height();
        QCOMPARE(Tavix->frameGeometry().height(), qMax(150, Tavix->minimumSizeHint().height() + frame));
        QCOMPARE(frmFile->geometry(), QRect(10, 10, 300, 150));
    }

    void openLogsAndPlacementComeBackAtTheNextStart()
    {
        MessageRecorder messages;  // the empty result's message
        CreateMainWindow(program_.path());
        OpenDialogAnswer answer(QStringList{a_, b_, c_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        Tavix->CloseFile(0);  // the remaining two are stored as FileName0 and FileName1
        Tavix->ShowSerchResult();
        frmFile->setGeometry(40, 30, 220, 120);
        Tavix->close();
        DestroyMainWindow();

        platform::IniFile ini(IniPath(program_.path(), "Tavix.ini"));
        QCOMPARE(ini.ReadSection("FileNames"), (std::vector<std::string>{"FileName0", "FileName1"}));
        QCOMPARE(QString::fromStdString(ini.ReadString("FileNames", "FileName0", "")), b_);
        QCOMPARE(ini.ReadInteger("WindowSate", "frmFileLeft", 0), 40);
        QCOMPARE(ini.ReadInteger("WindowSate", "frmFileWidth", 0), 220);
        QVERIFY(ini.ValueExists("WindowSate", "frmSerchTop"));  // written, not applied at start
        QVERIFY(!ini.ValueExists("WindowSate", "frmViewTop"));  // viewers are never stored

        CreateMainWindow(program_.path());
        QCOMPARE(OpenNames(), (QStringList{b_, c_}));
        QCOMPARE(frmFile->geometry(), QRect(40, 30, 220, 120));
        QVERIFY(Tavix->SerchWindow == nullptr);
        // Reopened logs are read only when first activated or searched.
        QVERIFY(!Tavix->Window[0]->Loaded());
        QVERIFY(!Tavix->Window[1]->Loaded());
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("Infomation"));
    }

    void handEditedListInFileOrderWithRefusedPathsSkipped()
    {
        const std::string list = "[FileNames]\nzz=" + PathBytes(c_) + "\nFileName0=\nother=" + PathBytes(a_) +
                                 "\nagain=" + PathBytes(c_) + "\ngone=" + PathBytes(logs_.filePath("missing.log")) + "\n";
        std::ofstream(IniPath(program_.path(), "Tavix.ini"), std::ios::binary) << list;
        MessageRecorder messages;
        CreateMainWindow(program_.path());
        QCOMPARE(OpenNames(), (QStringList{c_, a_}));
        QVERIFY(messages.texts.isEmpty());  // skipped silently
        Tavix->close();
        DestroyMainWindow();
        platform::IniFile ini(IniPath(program_.path(), "Tavix.ini"));
        QCOMPARE(ini.ReadSection("FileNames"), (std::vector<std::string>{"FileName0", "FileName1"}));
        QCOMPARE(QString::fromStdString(ini.ReadString("FileNames", "FileName1", "")), a_);
    }

    void storedFontsReachEveryWindow()
    {
        std::ofstream(IniPath(program_.path(), "Tavix.ini"), std::ios::binary)
            << "[FileFont]\nSize=14\n[ThredFont]\nStyle=Italic,Bold\n[ViewerFont]\nSize=11\nStyle=bold\n";
        CreateMainWindow(program_.path());
        OpenDialogAnswer answer(QStringList{a_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        MessageRecorder messages;
        QCOMPARE(frmFile->CheckList->font().pointSize(), 14);
        const TfrmView* view = Tavix->Window[0];
        QVERIFY(view->TreeView->font().bold());
        QVERIFY(view->TreeView->font().italic());
        QCOMPARE(view->RichEdit->font().pointSize(), 11);
        QVERIFY(!view->RichEdit->font().bold());  // "bold" in lower case is no style word
        Tavix->ShowSerchResult();
        QVERIFY(Tavix->SerchWindow->TreeView->font().italic());
    }

    void fontCommandStoresAndAppliesTheChoice()
    {
        CreateMainWindow(program_.path());
        OpenDialogAnswer answer(QStringList{a_, b_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        settings::SetFontDialogHook([](const settings::FontSetting& initial) {
            settings::FontSetting chosen = initial;
            chosen.font.setBold(true);
            chosen.font.setItalic(true);
            chosen.font.setPointSize(12);
            chosen.color = settings::clRed;
            return std::optional<settings::FontSetting>(chosen);
        });
        Tavix->menuFontThred->trigger();
        platform::IniFile ini(IniPath(program_.path(), "Tavix.ini"));
        QCOMPARE(ini.ReadString("ThredFont", "Size", ""), std::string("12"));
        QCOMPARE(ini.ReadString("ThredFont", "Color", ""), std::string("clRed"));
        QCOMPARE(ini.ReadString("ThredFont", "Style", ""), std::string("Bold Italic"));
        for (const TfrmView* view : Tavix->Window) {
            QCOMPARE(view->TreeView->font().pointSize(), 12);
            QVERIFY(view->TreeView->font().bold());
        }

        // Cancelling changes neither the file nor a window.
        const QByteArray before = [&] {
            QFile f(program_.filePath("Tavix.ini"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        settings::SetFontDialogHook([](const settings::FontSetting&) { return std::optional<settings::FontSetting>(); });
        Tavix->menuFontView->trigger();
        QFile f(program_.filePath("Tavix.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void closeGoesOnWhenTheSettingsCannotBeWritten()
    {
        // The executable's folder is a regular file: nothing can be written
        // beside it, even as root; and so is the configuration folder that
        // an unwritable program folder sends the settings to.
        const QString blocked = logs_.filePath("not-a-folder");
        WriteFile(logs_, "not-a-folder", "x");
        const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocked + QStringLiteral("/config")));
        const auto restoreConfig = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", previousConfig); });
        MessageRecorder messages;
        CreateMainWindow(blocked);
        OpenDialogAnswer answer(QStringList{a_, b_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        Tavix->ShowSerchResult();
        messages.texts.clear();
        QVERIFY(Tavix->close());
        QCOMPARE(messages.texts.size(), 1);  // the error, once
        QVERIFY(messages.texts[0].contains(QStringLiteral("Tavix.ini")));
        QVERIFY(Tavix->Window.empty());      // the later steps still ran
        QVERIFY(Tavix->SerchWindow == nullptr);
        QVERIFY(!Tavix->isVisible());
    }

    void failedPlacementWriteAfterTheViewersWentListsNoMail()
    {
        // Under another base name the open-file list goes to Tavix.ini and
        // the placement to Viewer2.ini, which here cannot be written (a
        // folder stands under its name).
        QVERIFY(QDir(program_.path()).mkpath(QStringLiteral("Viewer2.ini/blocked")));
        MessageRecorder messages;
        CreateMainWindow(program_.path(), QStringLiteral("Viewer2"));
        OpenDialogAnswer answer(QStringList{a_, b_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        frmFile->CheckList->item(1)->setCheckState(Qt::Checked);
        Tavix->SerchEdit->setText(QStringLiteral("Mail"));
        Tavix->ToolButtonSerchClick(Tavix->ToolButtonNew);
        QVERIFY(Tavix->SerchWindow->Pane->Model->NodeCount() > 0);
        messages.texts.clear();
        // The error box waits (and the windows repaint) after the viewers
        // are gone: the result window must list none of their mails then.
        QList<int> listedWhileWaiting;
        messages.onShow = [&listedWhileWaiting](const QString&) {
            listedWhileWaiting.append(Tavix->SerchWindow ? Tavix->SerchWindow->Pane->Model->NodeCount() : -1);
        };
        QVERIFY(Tavix->close());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts[0].contains(QStringLiteral("Viewer2.ini")));
        QCOMPARE(listedWhileWaiting, QList<int>{0});
        QVERIFY(Tavix->SerchWindow == nullptr);
        platform::IniFile list(IniPath(program_.path(), "Tavix.ini"));
        QCOMPARE(list.ReadSection("FileNames").size(), std::size_t{2});
    }

    void minimisedChildStoresItsNormalBounds()
    {
        CreateMainWindow(program_.path());
        frmFile->setGeometry(40, 30, 220, 120);
        frmFile->close();  // its close box minimises it
        QVERIFY(frmFile->isMinimized());
        QVERIFY(frmFile->geometry() != QRect(40, 30, 220, 120));  // the icon's bounds now
        Tavix->close();
        DestroyMainWindow();
        platform::IniFile ini(IniPath(program_.path(), "Tavix.ini"));
        QCOMPARE(ini.ReadInteger("WindowSate", "frmFileTop", 0), 30);
        QCOMPARE(ini.ReadInteger("WindowSate", "frmFileLeft", 0), 40);
        QCOMPARE(ini.ReadInteger("WindowSate", "frmFileHeight", 0), 120);
        QCOMPARE(ini.ReadInteger("WindowSate", "frmFileWidth", 0), 220);

        // A maximised main window stores its bounds.
        CreateMainWindow(program_.path());
        QCOMPARE(frmFile->geometry(), QRect(40, 30, 220, 120));
        Tavix->showMaximized();
        QTest::qWait(20);
        const QRect bounds = Tavix->frameGeometry();
        Tavix->close();
        DestroyMainWindow();
        platform::IniFile again(IniPath(program_.path(), "Tavix.ini"));
        QCOMPARE(again.ReadInteger("WindowSate", "TavixWidth", 0), bounds.width());
        QCOMPARE(again.ReadInteger("WindowSate", "TavixHeight", 0), bounds.height());
    }

    void anotherBaseNameKeepsTheFileListInTavixIni()
    {
        CreateMainWindow(program_.path(), QStringLiteral("Viewer2"));
        OpenDialogAnswer answer(QStringList{a_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        Tavix->close();
        DestroyMainWindow();
        platform::IniFile list(IniPath(program_.path(), "Tavix.ini"));
        platform::IniFile own(IniPath(program_.path(), "Viewer2.ini"));
        QCOMPARE(list.ReadSection("FileNames").size(), std::size_t{1});
        QVERIFY(!list.SectionExists("WindowSate"));
        QVERIFY(own.ValueExists("WindowSate", "TavixTop"));
        QVERIFY(!own.SectionExists("FileNames"));
    }

private:
    QTemporaryDir logs_;
    QTemporaryDir program_;
    QString a_, b_, c_;
};

TAVIX_GUI_TEST_MAIN(SettingsWiringTest)
#include "settings_wiring_test.moc"
