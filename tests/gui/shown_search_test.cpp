// 表示どおり検索: the check box and its menu item, kept in the settings file
// (off at first start), the search by what the viewer shows from the
// buttons, the hit list, the status text, the marks in the text shown and
// F3 on them; off again, the byte rule as before.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailHeaderView.h"
#include "forms/MailPane.h"
#include "forms/MailTextView.h"
#include "forms/fSerch.h"
#include "forms/ffile.h"
#include "platform/core/IniFile.h"
#include "settings/SettingsFiles.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// A base64 UTF-8 mail with half-width katakana and full-width letters on
// two lines, and a plain code page 932 one.
const std::string kLog =
    "From: a@example.jp\nSubject: one\nDate: Mon, 3 Feb 2003 09:12:34 +0900\nMessage-Id: <1@x>\n"
    "MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n"
    // "ｼｽﾃﾑ更新\nＰＯＳ端末とpos\n"
    "77287729776D776R5pu05pawCu+8sO+8r++8s+err+acq+OBqHBvcwo=\n.\n"
    "From: b@example.jp\nSubject: two\nDate: Tue, 4 Feb 2003 09:12:34 +0900\nMessage-Id: <2@x>\n\n"
    "plain text\n.\n";

int StoredShown()
{
    return platform::IniFile(settings::SettingsFileName()).ReadInteger("Search", "Shown", -1);
}

}  // namespace

class ShownSearchTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        log_ = WriteFile(dir_, "shown.log", kLog);
        CreateMainWindow(dir_.path());
        OpenDialogAnswer answer(QStringList{log_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
    }

    void cleanup()
    {
        DestroyMainWindow();
        // The next test starts as a first start: no settings, no open logs.
        for (const QString& ini : QDir(dir_.path()).entryList({QStringLiteral("*.ini")}, QDir::Files))
            QFile::remove(dir_.filePath(ini));
    }

    void offAtFirstStartThenKeptInTheSettingsFile()
    {
        QCheckBox* check = Tavix->SearchShownCheck;
        QCOMPARE(check->text(), QStringLiteral("表示どおり検索"));
        QVERIFY(!check->isChecked());
        QVERIFY(!Tavix->menuViewShownSearch->isChecked());
        QCOMPARE(Tavix->menuViewShownSearch->text(), QStringLiteral("表示どおり検索(&S)"));
        // After the three search buttons.
        QVERIFY(check->geometry().left() >= Tavix->ToolButtonOr->geometry().right());
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(check->isChecked());
        QVERIFY(Tavix->menuViewShownSearch->isChecked());
        QCOMPARE(StoredShown(), 1);
        DestroyMainWindow();
        CreateMainWindow(dir_.path());
        QVERIFY(Tavix->SearchShownCheck->isChecked());
        QVERIFY(Tavix->menuViewShownSearch->isChecked());
        Tavix->menuViewShownSearch->trigger();  // the menu item turns it off
        QVERIFY(!Tavix->SearchShownCheck->isChecked());
        QCOMPARE(StoredShown(), 0);
    }

    void searchesWhatIsShownAndMarksIt()
    {
        QTest::mouseClick(Tavix->SearchShownCheck, Qt::LeftButton);
        Tavix->SerchEdit->setText(QStringLiteral("システム"));
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("1 Group HIT"));
        TfrmSerch* result = Tavix->SerchWindow;
        QVERIFY(result);
        QCOMPARE(result->HitMails.size(), std::size_t{1});
        Tavix->SerchEdit->setText(QStringLiteral("POS"));
        QTest::mouseClick(Tavix->ToolButtonOr, Qt::LeftButton);
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("1 Group HIT"));
        ClickNode(result->TreeView, 0);
        MailTextView* text = result->RichEdit;
        QCOMPARE(text->Text(), QStringLiteral("ｼｽﾃﾑ更新\nＰＯＳ端末とpos\n"));
        QCOMPARE(text->MarkedRuns(0), (std::vector<std::pair<int, int>>{{0, 4}}));
        QCOMPARE(text->MarkedRuns(1), (std::vector<std::pair<int, int>>{{0, 3}, {6, 9}}));
        // F3 steps through them in order, wrapping round.
        const QString expected[] = {QStringLiteral("ｼｽﾃﾑ"), QStringLiteral("ＰＯＳ"), QStringLiteral("pos"),
                                    QStringLiteral("ｼｽﾃﾑ")};
        for (const QString& word : expected) {
            QTest::keyClick(text, Qt::Key_F3);
            QCOMPARE(text->SelectedText(), word);
        }
    }

    // The header block marks by the rule in force: the shown rule folds
    // case and width in the sender and the subject; the byte rule marks its
    // word there too.
    void theHeaderBlockIsMarked()
    {
        QTest::mouseClick(Tavix->SearchShownCheck, Qt::LeftButton);
        Tavix->SerchEdit->setText(QStringLiteral("ＥＸＡＭＰＬＥ"));
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        TfrmSerch* result = Tavix->SerchWindow;
        QVERIFY(result);
        ClickNode(result->TreeView, 0);
        MailHeaderView* header = result->Pane->Header;
        QCOMPARE(header->MarkedRuns(), 1);
        QVERIFY(header->text().contains(QStringLiteral(">example</span>")));
        Tavix->SerchEdit->setText(QStringLiteral("ONE"));
        QTest::mouseClick(Tavix->ToolButtonAnd, Qt::LeftButton);
        ClickNode(result->TreeView, 0);
        QCOMPARE(header->Subject(), QStringLiteral("one"));
        QCOMPARE(header->MarkedRuns(), 2);
        QVERIFY(header->text().contains(QStringLiteral(">one</span>")));

        QTest::mouseClick(Tavix->SearchShownCheck, Qt::LeftButton);  // the byte rule
        Tavix->SerchEdit->setText(QStringLiteral("two"));
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        ClickNode(result->TreeView, 0);
        QCOMPARE(header->Subject(), QStringLiteral("two"));
        QCOMPARE(header->MarkedRuns(), 1);
        QVERIFY(header->text().contains(QStringLiteral(">two</span>")));
    }

    void offTheByteRuleFindsNone()
    {
        Tavix->SerchEdit->setText(QStringLiteral("システム"));
        MessageRecorder boxes;  // the empty result is told
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("0 Group HIT"));
        QCOMPARE(boxes.texts.size(), 1);
    }

    void aWordThatNormalisesToNothingIsRefused()
    {
        QTest::mouseClick(Tavix->SearchShownCheck, Qt::LeftButton);
        Tavix->SerchEdit->setText(QString(QChar(0xFEFF)));
        MessageRecorder boxes;
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("検索する単語が入力されていません")});
        QVERIFY(!Tavix->SerchWindow);
    }

private:
    QTemporaryDir dir_;
    QString log_;
};

QTEST_MAIN(ShownSearchTest)
#include "shown_search_test.moc"
