// The whole mail in the viewer: the header block with recipients and the
// sender's address, the text a mail program shows, the attachments with
// saving under a safe name, the stored bytes in a window of their own, the
// body as stored on demand, search words marked in the text shown, and a
// log that changed since it was loaded.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailAttachmentList.h"
#include "forms/MailHeaderView.h"
#include "forms/MailPane.h"
#include "forms/MailSourceWindow.h"
#include "forms/MailTextView.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "platform/widgets/SaveDialog.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// A multipart Japanese mail with an attachment whose name tries to leave
// the folder, dated first; then a code page 932 reply labelled Shift_JIS.
const std::string kMultipart =
    "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\n"
    "To: a@example.jp, \"B, C\" <b@example.jp>\nCc: c@example.jp\n"
    "Subject: =?UTF-8?B?6LOH5paZ?=\nDate: Mon, 3 Feb 2003 09:12:34 +0900\nMessage-Id: <1@x>\n"
    "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"m\"\n\n"
    "--m\nContent-Type: multipart/alternative; boundary=\"a\"\n\n"
    "--a\nContent-Type: text/plain; charset=ISO-2022-JP\n\n\x1b$B$h$m$7$/\x1b(B\n"
    "--a\nContent-Type: text/html\n\n<p>html</p>\n--a--\n"
    "--m\nContent-Type: application/pdf\nContent-Disposition: attachment; filename=\"../../evil.pdf\"\n"
    "Content-Transfer-Encoding: base64\n\nJVBERi0=\n--m--\n.\n";
// The reply's In-Reply-To names the multipart mail's id, so it is node 1 under node 0; its body is
// stored as code page 932 under a Shift_JIS label, and the tests expect it shown decoded.
const std::string kReply =
    "From: b@example.jp\nSubject: Re: x\nDate: Tue, 4 Feb 2003 09:12:34 +0900\nMessage-Id: <2@x>\n"
    "In-Reply-To: <1@x>\nContent-Type: text/plain; charset=Shift_JIS\n\n\x95\x5c\x8e\xa6 apple\n.\n";

// For its lifetime, the hook takes the place of the save dialog: it records each proposed name and
// answers with path, where nullopt acts as cancel; the destructor puts back the previous hook, so
// scoped instances nest.
class SaveDialogAnswer {
public:
    explicit SaveDialogAnswer(std::optional<QString> path)
    {
        previous_ = platform::SetSaveDialogHook([this, path](const QString& proposed) {
            proposals.push_back(proposed);
            return path;
        });
    }
    ~SaveDialogAnswer() { platform::SetSaveDialogHook(previous_); }
    QStringList proposals;

private:
    platform::SaveDialogHook previous_;
};

// Source windows are top-level widgets, not MDI children, so they are found here; only a visible
// one counts, and nullptr means none is open.
MailSourceWindow* OpenSourceWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* source = qobject_cast<MailSourceWindow*>(w))
            if (source->isVisible())
                return source;
    return nullptr;
}

}  // namespace

// init opens mime.log through the menu, opens its viewer from the file list and gives the pane a
// fixed size; cleanup deletes the top-level source windows explicitly before destroying the main
// window.
class WholeMailTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        log_ = WriteFile(dir_, "mime.log", kMultipart + kReply);
        CreateMainWindow();
        OpenDialogAnswer answer(QStringList{log_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        view_ = Tavix->Window[0];
        frmFile->CheckList->setCurrentRow(0);
        // The file list's double-click handler is called directly, and it opens the current row
        // set just above.
        frmFile->CheckListDblClick();
        view_->resize(700, 500);
    }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<MailSourceWindow*>(w))
                delete w;
        DestroyMainWindow();
    }

    void headerTextAndAttachments()
    {
        ClickNode(view_->TreeView, 0);
        MailHeaderView* header = view_->Pane->Header;
        QCOMPARE(header->Sender(), QStringLiteral("山田 <yamada@example.jp>"));
        QCOMPARE(header->To(), QStringLiteral("a@example.jp, B, C <b@example.jp>"));
        QCOMPARE(header->Cc(), QStringLiteral("c@example.jp"));
        QCOMPARE(header->Date(), QStringLiteral("Mon, 3 Feb 2003 09:12:34 +0900"));
        QCOMPARE(header->Subject(), QStringLiteral("資料"));
        QVERIFY(header->text().contains(QStringLiteral("<b>宛先</b>")));
        QVERIFY(header->text().contains(QStringLiteral("<b>CC</b>")));
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("よろしく\n"));
        MailAttachmentList* list = view_->Pane->Attachments;
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 1);
        // The list shows the attachment name as stored, with its directory parts; only the name
        // offered for saving is stripped of them.
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("../../evil.pdf (5 バイト)")));

        // The reply has none: the line goes; no To or Cc rows.
        ClickNode(view_->TreeView, 1);
        QVERIFY(!list->isVisible());
        QVERIFY(!header->text().contains(QStringLiteral("<b>宛先</b>")));
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("表示 apple\n"));
    }

    void attachmentSavedUnderASafeNameOnlyWhenChosen()
    {
        ClickNode(view_->TreeView, 0);
        MailAttachmentList* list = view_->Pane->Attachments;
        {
            SaveDialogAnswer cancel(std::nullopt);
            emit list->itemDoubleClicked(list->item(0));
            // Double-clicking an item asks where to save it and proposes only the last part of the
            // name; cancelling writes nothing, as the directory listing below shows.
            QCOMPARE(cancel.proposals, QStringList{QStringLiteral("evil.pdf")});
        }
        QVERIFY(QDir(dir_.path()).entryList(QDir::Files) == QStringList{QStringLiteral("mime.log")});
        const QString target = dir_.filePath(QStringLiteral("saved.pdf"));
        SaveDialogAnswer save(target);
        // SaveRequested is a second way to save, and with a chosen path it writes the decoded
        // attachment bytes there.
        emit list->SaveRequested(0);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("%PDF-"));
    }

    void sourceWindowShowsTheStoredBytes()
    {
        ClickNode(view_->TreeView, 1);
        // Ctrl+U on the tree opens the stored form of the selected mail, including its closing "."
        // line.
        QTest::keyClick(view_->TreeView, Qt::Key_U, Qt::ControlModifier);
        MailSourceWindow* source = OpenSourceWindow();
        QVERIFY(source);
        QVERIFY(source->windowTitle().contains(QStringLiteral("Re: x")));
        QCOMPARE(source->Text->Text(),
                 QStringLiteral("From: b@example.jp\nSubject: Re: x\nDate: Tue, 4 Feb 2003 09:12:34 +0900\n"
                                "Message-Id: <2@x>\nIn-Reply-To: <1@x>\nContent-Type: text/plain; "
                                "charset=Shift_JIS\n\n表示 apple\n.\n"));
    }

    void storedBodyOnDemand()
    {
        ClickNode(view_->TreeView, 0);
        // The menu item toggles: the first trigger shows the stored multipart body with its
        // boundaries and encoded part, and the second shows the decoded text again.
        Tavix->menuViewStoredBody->trigger();
        QVERIFY(view_->RichEdit->Text().contains(QStringLiteral("--m")));
        QVERIFY(view_->RichEdit->Text().contains(QStringLiteral("JVBERi0=")));
        Tavix->menuViewStoredBody->trigger();
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("よろしく\n"));
    }

    void searchWordsMarkedInTheTextShown()
    {
        // The log's line is checked so that the search covers it.
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        Tavix->SerchEdit->setText(QStringLiteral("表示"));
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        ClickNode(view_->TreeView, 1);
        // Stored as code page 932, shown decoded: the word is marked there.
        QCOMPARE(view_->RichEdit->MarkedRuns(0), (std::vector<std::pair<int, int>>{{0, 2}}));
        QVERIFY(view_->RichEdit->FindNext());
        QCOMPARE(view_->RichEdit->SelectedText(), QStringLiteral("表示"));
    }

    void changedLogToldOnceAndStoredFieldsShown()
    {
        ClickNode(view_->TreeView, 0);
        {
            QFile file(log_);
            QVERIFY(file.open(QIODevice::Append));
            // Appending after the load changes the file on disk, so the mail offsets held by the
            // viewer no longer match it.
            file.write("appended\n");
        }
        MessageRecorder boxes;
        ClickNode(view_->TreeView, 1);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts[0].contains(QStringLiteral("変更されています")));
        QVERIFY(boxes.texts[0].contains(QStringLiteral("mime.log")));
        // On a changed log the pane shows the body as stored, starting with its blank separator
        // line, instead of decoding it.
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("\n表示 apple\n"));  // the stored body
        ClickNode(view_->TreeView, 0);
        // The box is shown once per log, so going back to node 0 adds none.
        QCOMPARE(boxes.texts.size(), 1);  // told once per log
        QVERIFY(!view_->Pane->Attachments->isVisible());
        // The source is refused with the reason, nothing else shown.
        Tavix->menuViewSource->trigger();
        QCOMPARE(boxes.texts.size(), 2);
        QVERIFY(!OpenSourceWindow());
    }

private:
    QTemporaryDir dir_;
    QString log_;
    TfrmView* view_ = nullptr;
};

QTEST_MAIN(WholeMailTest)
#include "whole_mail_test.moc"
