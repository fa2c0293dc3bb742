// Taking mail out of the windows: the エクスポート menu of the main window and
// the trees' context menus (the selected mail, its thread, the result
// window's mails, a whole log) as .eml files, mbox and CSV; a full disk told
// in a box with nothing left behind; 印刷... and PDFに保存... of the shown
// mail (read back with pdftotext); Ctrl+C in the header block and
// コピー (メール全体).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailHeaderView.h"
#include "forms/MailPane.h"
#include "forms/MailTextView.h"
#include "forms/fSerch.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "platform/core/AtomicFile.h"
#include "platform/widgets/FolderDialog.h"
#include "platform/widgets/PrintDialog.h"
#include "platform/widgets/SaveDialog.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// A multipart mail: MIME encoded-word headers, an ISO-2022-JP text part and a base64 PDF part of 8
// characters with one "=" pad, so 5 bytes, the size the whole-mail copy reports. Each mail of the
// log ends with a "." line.
const std::string kMultipart =
    "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\n"
    "To: a@example.jp\nSubject: =?UTF-8?B?6LOH5paZ?=\nDate: Mon, 3 Feb 2003 09:12:34 +0900\nMessage-Id: <1@x>\n"
    "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"m\"\n\n"
    "--m\nContent-Type: text/plain; charset=ISO-2022-JP\n\n\x1b$B$h$m$7$/\x1b(B\n"
    "--m\nContent-Type: application/pdf; name=\"a.pdf\"\nContent-Transfer-Encoding: base64\n\nJVBERi0=\n--m--\n.\n";
// A reply to <1@x> whose body line starts with "From ", which mbox export must quote as ">From
// apple". It is written before its parent in the log, yet the tests expect it after the root in
// tree and CSV order.
const std::string kReply =
    "From: b@example.jp\nSubject: Re: x\nDate: Tue, 4 Feb 2003 09:12:34 +0900\nMessage-Id: <2@x>\n"
    "In-Reply-To: <1@x>\n\nFrom apple\n.\n";
// A separate thread with no In-Reply-To; "pear" is both its subject and body, so thread exports
// must leave it out and a search for it hits only this mail.
const std::string kOther =
    "From: c@example.jp\nSubject: pear\nDate: Wed, 5 Feb 2003 09:12:34 +0900\nMessage-Id: <3@x>\n\npear\n.\n";

// The action reached by the titles of a menu path (submenus, then the entry).
QAction* Find(QMenu* menu, const QStringList& path)
{
    // Takes the first action whose text equals the head of the path, so path must not be empty. A
    // match with more path left but no submenu yields nullptr without trying later matches.
    for (QAction* a : menu->actions()) {
        if (a->text() != path.first())
            continue;
        if (path.size() == 1)
            return a;
        return a->menu() ? Find(a->menu(), path.mid(1)) : nullptr;
    }
    return nullptr;
}

// Skips separators so that counting the titles shows whether refilling a menu piled up entries.
QStringList Titles(QMenu* menu)
{
    QStringList titles;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            titles << a->text();
    return titles;
}

// Answers the save and folder dialogs while it lives. A nullopt answer is passed back to the
// export code as the dialog's result.
class Answers {
public:
    Answers(std::optional<QString> save, std::optional<QString> folder)
    {
        // The lambda captures this to record each proposed file name, so an Answers must stay
        // where it was built.
        previousSave_ = platform::SetSaveDialogHook([this, save](const QString& p) {
            proposals << p;
            return save;
        });
        previousFolder_ = platform::SetFolderDialogHook([folder] { return folder; });
    }
    // Restores the hooks it replaced. When several Answers live in one scope, they are destroyed
    // in reverse order, so the hooks end where they began.
    ~Answers()
    {
        platform::SetSaveDialogHook(previousSave_);
        platform::SetFolderDialogHook(previousFolder_);
    }
    QStringList proposals;

private:
    platform::SaveDialogHook previousSave_;
    platform::FolderDialogHook previousFolder_;
};

// Gives an empty array when the file cannot be opened, so comparisons fail instead of crashing.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString PdfText(const QString& pdf)
{
    QProcess p;
    // Writes the extracted text to standard output ("-") as UTF-8, so no second file is needed.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // After 30 seconds an empty text is returned, so every later contains check fails.
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class ExportMenuTest : public QObject {
    Q_OBJECT
private slots:
    // dir_ outlives every test, so out_ and the log are rewritten in it each time; mkpath succeeds
    // when the folder already exists.
    void init()
    {
        QVERIFY(dir_.isValid());
        out_ = dir_.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out_));
        log_ = WriteFile(dir_, "mime.log", kReply + kMultipart + kOther);
        CreateMainWindow();
        // The answer is scoped to init, so later open dialogs are not answered with the log.
        OpenDialogAnswer answer(QStringList{log_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        view_ = Tavix->Window[0];
        frmFile->CheckList->setCurrentRow(0);
        frmFile->CheckListDblClick();
        view_->resize(700, 500);
        // Taken after opening, so cleanup can show that no test wrote to the log.
        logBytes_ = Bytes(log_);
    }
    void cleanup()
    {
        // Cleared even when a test failed midway, so the injected write fault cannot leak into
        // later tests.
        platform::SetReplaceFaultAfterBytes(std::nullopt);
        QCOMPARE(Bytes(log_), logBytes_);  // the log is only ever read
        DestroyMainWindow();
    }

    void menuOffersTheScopesOfTheActiveWindow()
    {
        view_->setFocus();
        // FillExportMenu builds its entries from the active subwindow, so the viewer is made
        // active first.
        Tavix->MdiArea->setActiveSubWindow(view_);
        Tavix->FillExportMenu();
        QCOMPARE(Titles(Tavix->menuExport),
                 (QStringList{QStringLiteral("選択したメール(&M)"), QStringLiteral("選択したメールのスレッド(&T)"),
                              QStringLiteral("ログ全体(&L)"), QStringLiteral("印刷(&P)..."),
                              QStringLiteral("PDFに保存(&D)...")}));
        // Nothing selected: only the whole log.
        QVERIFY(!Find(Tavix->menuExport, {QStringLiteral("選択したメール(&M)")})->isEnabled());
        QVERIFY(Find(Tavix->menuExport, {QStringLiteral("ログ全体(&L)")})->isEnabled());
        QVERIFY(!Find(Tavix->menuExport, {QStringLiteral("印刷(&P)...")})->isEnabled());
        // Filled again on each opening, without piling up.
        Tavix->FillExportMenu();
        QCOMPARE(Titles(Tavix->menuExport).size(), 5);
    }

    void selectedMailThreadAndLog()
    {
        ClickNode(view_->TreeView, 0);  // the multipart mail, root of its thread
        QMenu menu;
        view_->Pane->FillExportMenu(&menu);

        // The .eml export asks for a folder, not a file, so only the folder answer is given; its
        // name is built from the date (20030203-091234) and the subject.
        Answers eml(std::nullopt, out_);
        Find(&menu, {QStringLiteral("選択したメール(&M)"), QStringLiteral(".emlファイル(&E)...")})->trigger();
        QCOMPARE(QDir(out_).entryList(QDir::Files), QStringList{QStringLiteral("20030203-091234_資料.eml")});
        const QByteArray eml1 = Bytes(out_ + QStringLiteral("/20030203-091234_資料.eml"));
        // The .eml has CRLF line ends and stops at the closing boundary; the log's "." terminator
        // is not part of it.
        QVERIFY(eml1.startsWith("From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\r\nTo:"));
        QVERIFY(eml1.endsWith("--m--\r\n"));

        const QString box = dir_.filePath(QStringLiteral("thread.mbox"));
        Answers mbox(box, std::nullopt);
        Find(&menu, {QStringLiteral("選択したメールのスレッド(&T)"), QStringLiteral("mboxファイル(&X)...")})->trigger();
        QCOMPARE(mbox.proposals, QStringList{QStringLiteral("mails.mbox")});
        const QByteArray bytes = Bytes(box);
        // Each mbox message opens with a From_ line built from the sender address and an
        // asctime-style date with a space-padded day ("Feb  3").
        QVERIFY(bytes.startsWith("From yamada@example.jp Mon Feb  3 09:12:34 2003\n"));
        QVERIFY(bytes.contains("\n\nFrom b@example.jp Tue Feb  4 09:12:34 2003\n"));
        QVERIFY(bytes.contains("\n>From apple\n"));
        QVERIFY(!bytes.contains("pear"));

        const QString csv = dir_.filePath(QStringLiteral("log.csv"));
        Answers list(csv, std::nullopt);
        Find(&menu, {QStringLiteral("ログ全体(&L)"), QStringLiteral("CSV一覧(&C)...")})->trigger();
        // The CSV starts with a UTF-8 byte order mark and uses CRLF rows. Four rows are a header
        // plus the three mails, in tree order. The last column holds the attachment names, empty
        // for the pear mail.
        QVERIFY(Bytes(csv).startsWith("\xEF\xBB\xBF"));
        const QStringList rows = QString::fromUtf8(Bytes(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 4);
        QVERIFY(rows[1].endsWith(QStringLiteral(",1,0,2003/02/03 09:12:34,山田 <yamada@example.jp>,a@example.jp,資料,a.pdf")));
        QVERIFY(rows[3].endsWith(QStringLiteral(",pear,")));
    }

    void resultWindowExportsTheHits()
    {
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        Tavix->SerchEdit->setText(QStringLiteral("pear"));
        QTest::mouseClick(Tavix->ToolButtonNew, Qt::LeftButton);
        QVERIFY(Tavix->SerchWindow);
        QMenu menu;
        Tavix->SerchWindow->Pane->FillExportMenu(&menu);
        QVERIFY(Titles(&menu).contains(QStringLiteral("検索結果のすべてのメール(&R)")));
        const QString csv = dir_.filePath(QStringLiteral("hits.csv"));
        Answers list(csv, std::nullopt);
        Find(&menu, {QStringLiteral("検索結果のすべてのメール(&R)"), QStringLiteral("CSV一覧(&C)...")})->trigger();
        const QStringList rows = QString::fromUtf8(Bytes(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // A header and the single hit.
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[1].endsWith(QStringLiteral(",pear,")));
    }

    void fullDiskToldAndNothingLeft()
    {
        // The recorder answers the error box; exactly one box is expected for the failed export.
        MessageRecorder boxes;
        const QString box = dir_.filePath(QStringLiteral("full.mbox"));
        Answers mbox(box, std::nullopt);
        // Writes fail once 100 bytes are written, partway through the mbox of the whole log.
        platform::SetReplaceFaultAfterBytes(100);
        view_->Pane->ExportMails(MailPane::ExportScope::Log, mailexport::Format::Mbox);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("エクスポートできませんでした。\n") + box + QLatin1Char('\n')),
                 qPrintable(boxes.texts[0]));
        // Hidden files are listed too, so a leftover temporary file named after the target also
        // fails the check.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*full*")}, QDir::Files | QDir::Hidden), QStringList{});
    }

    void printAndPdfHoldTheMail()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils, tools/setup.sh) is needed");
        ClickNode(view_->TreeView, 0);
        const QString printed = dir_.filePath(QStringLiteral("printed.pdf"));
        // Instead of showing a dialog, the printer is pointed at a PDF file and accepted. The
        // previous hook is restored right after printing, before any check can return early.
        const platform::PrintDialogHook previous = platform::SetPrintDialogHook([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
        view_->Pane->PrintMail();
        platform::SetPrintDialogHook(previous);
        const QString text = PdfText(printed);
        for (const QString& part : {QStringLiteral("資料"), QStringLiteral("山田 <yamada@example.jp>"),
                                    QStringLiteral("よろしく"), QStringLiteral("a.pdf"), QStringLiteral("件名")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in: ") + text));

        const QString pdf = dir_.filePath(QStringLiteral("saved.pdf"));
        Answers save(pdf, std::nullopt);
        view_->Pane->SaveMailPdf();
        // The proposed name comes from the subject of the shown mail.
        QCOMPARE(save.proposals, QStringList{QStringLiteral("資料.pdf")});
        QVERIFY(PdfText(pdf).contains(QStringLiteral("資料")));
    }

    void copyHeaderSelectionAndWholeMail()
    {
        ClickNode(view_->TreeView, 0);
        MailHeaderView* header = view_->Pane->Header;
        // Renders the header HTML to count its characters. characterCount includes the final
        // paragraph separator, hence the minus one in the selection.
        QTextDocument shown;
        shown.setHtml(header->text());
        header->setSelection(0, shown.characterCount() - 1);
        QVERIFY(header->hasSelectedText());
        // Cleared first, so text left over from an earlier copy cannot pass the comparison.
        QApplication::clipboard()->clear();
        header->setFocus();
        QTest::keyClick(header, Qt::Key_C, Qt::ControlModifier);
        const QString expected = QStringLiteral("\n差出人\n山田 <yamada@example.jp>\n宛先\na@example.jp\n日付\n"
                                                "Mon, 3 Feb 2003 09:12:34 +0900\n件名\n資料\n");
        QCOMPARE(QApplication::clipboard()->text(), expected);
        QCOMPARE(header->SelectedPlainText(), expected);

        // The whole-mail copy action is attached to both the body view and the header block, so it
        // is reachable from either one's context menu.
        QVERIFY(view_->RichEdit->actions().contains(view_->Pane->CopyMailAction));
        QVERIFY(header->actions().contains(view_->Pane->CopyMailAction));
        view_->Pane->CopyMailAction->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("From: 山田 <yamada@example.jp>\nTo: a@example.jp\n"
                                "Date: Mon, 3 Feb 2003 09:12:34 +0900\nSubject: 資料\n"
                                "Attachment: a.pdf (application/pdf, 5 bytes)\n\nよろしく\n"));
    }

private:
    // A single folder for the whole run: the log, the out folder and every exported file.
    QTemporaryDir dir_;
    QString log_, out_;
    QByteArray logBytes_;
    TfrmView* view_ = nullptr;
};

// Runs all the tests inside the program's application object, where a message box that no
// MessageRecorder answers ends the run.
TAVIX_GUI_TEST_MAIN(ExportMenuTest)
#include "export_menu_test.moc"
