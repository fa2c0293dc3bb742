// Reading mail as in a mail program: the trees' subject, sender and date
// columns with their widths kept in the settings file, the header block
// above the text, texts shown in their own encodings, search words marked in
// the text with F3 and Shift+F3 going round their occurrences.
#include <QHeaderView>
#include <QStringEncoder>
#include <QTest>
#include <QTreeView>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailHeaderView.h"
#include "forms/MailPane.h"
#include "forms/MailTextView.h"
#include "forms/MailTreeModel.h"
#include "forms/MailTreeView.h"
#include "forms/fSerch.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "platform/core/IniFile.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// Encodes the text with Qt's ISO-2022-JP encoder and returns the raw bytes for a mail body.
// QByteArray::size is signed, hence the cast.
std::string Jis(const QString& text)
{
    QStringEncoder encoder("ISO-2022-JP");
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Builds one message: headers with colons, an In-Reply-To header only when replyTo is non-empty, a
// blank line, the body, and then a line holding a single dot, since each body ends in a newline.
std::string Mail(const std::string& from, const std::string& subject, const std::string& date,
                 const std::string& id, const std::string& replyTo, const std::string& body)
{
    std::string text = "From: " + from + "\nSubject: " + subject + "\nDate: " + date + "\nMessage-Id: <" + id + ">\n";
    if (!replyTo.empty())
        text += "In-Reply-To: <" + replyTo + ">\n";
    return text + "\n" + body + ".\n";
}

// Three mails: an encoded subject over a UTF-8 body, a reply with an
// ISO-2022-JP body, and a code page 932 mail.
std::string SmallLog()
{
    // The second mail replies to a1@x, which makes it a child of the first in the tree (node level
    // 1). The third mail stands on its own.
    return Mail("\"Yamada Taro\" <yamada@example.jp>", "=?UTF-8?B?5Lya6K2w44Gu5LqI5a6a?=",
                "Mon, 6 Mar 2006 09:00:00 +0900", "a1@x", "", "こんにちは apple\nsecond Apple line\n") +
           Mail("bob@example.jp (Bob Smith)", "Re: plain", "Mon, 6 Mar 2006 10:15:00 +0900", "a2@x", "a1@x",
                Jis(QStringLiteral("日本語の本文 banana\n"))) +
           Mail("carol@example.jp", Sjis("件名 <b>&"), "Tue, 7 Mar 2006 08:30:00 +0900", "b1@x", "",
                Sjis("表示 cherry apple\n"));
}

QString Ini()
{
    return SettingsDir() + QStringLiteral("/Tavix.ini");
}

// Types the word into the search box and clicks the chosen button, as a user does.
void Search(const QString& word, QToolButton* button)
{
    Tavix->SerchEdit->setText(word);
    QTest::mouseClick(button, Qt::LeftButton);
}

using Runs = std::vector<std::pair<int, int>>;

}  // namespace

class MailReadingTest : public QObject {
    Q_OBJECT
private slots:
    // Opens the log through the open command, then double-clicks its row to activate the viewer.
    // The resize gives the text view room for several lines.
    void init()
    {
        QVERIFY(dir_.isValid());
        log_ = WriteFile(dir_, "small.log", SmallLog());
        CreateMainWindow();
        OpenDialogAnswer answer(QStringList{log_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        view_ = Tavix->Window[0];
        frmFile->CheckList->setCurrentRow(0);
        frmFile->CheckListDblClick();
        view_->resize(600, 500);
    }
    void cleanup()
    {
        DestroyMainWindow();
    }

    void columnsShowSubjectSenderAndDate()
    {
        const MailTreeModel* model = view_->Pane->Model;
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("件名"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("差出人"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("日付"));
        QVERIFY(!view_->TreeView->isHeaderHidden());
        QVERIFY(!view_->TreeView->isSortingEnabled());
        // The expected dates are shown as yyyy/MM/dd HH:mm:ss. The sender column shows the display
        // name, whether it is quoted before the address or given in parentheses after it. With no
        // name, it shows the bare address.
        const QStringList expected[] = {
            {QStringLiteral("会議の予定"), QStringLiteral("Yamada Taro"), QStringLiteral("2006/03/06 09:00:00")},
            {QStringLiteral("Re: plain"), QStringLiteral("Bob Smith"), QStringLiteral("2006/03/06 10:15:00")},
            {QStringLiteral("件名 <b>&"), QStringLiteral("carol@example.jp"), QStringLiteral("2006/03/07 08:30:00")},
        };
        QCOMPARE(model->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                QCOMPARE(model->index(row, column).data().toString(), expected[row][column]);
        }
        QCOMPARE(model->NodeLevel(1), 1);
        // Collapsing and expanding still work.
        auto* tree = view_->Pane->TreeView;
        // Collapsing node 0 hides its reply, so the rows drop from 3 to 2 and the third mail moves
        // up to row 1.
        tree->SetNodeExpanded(0, false);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("carol@example.jp"));
        tree->SetNodeExpanded(0, true);
        QCOMPARE(model->rowCount(), 3);
    }

    void headerBlockAboveTheBody()
    {
        MailHeaderView* header = view_->Pane->Header;
        // The header block stays hidden until a mail is shown.
        QVERIFY(!header->isVisible());
        ClickNode(view_->TreeView, 0);
        QVERIFY(header->isVisible());
        QCOMPARE(header->Sender(), QStringLiteral("Yamada Taro <yamada@example.jp>"));
        QCOMPARE(header->Date(), QStringLiteral("Mon, 6 Mar 2006 09:00:00 +0900"));
        QCOMPARE(header->Subject(), QStringLiteral("会議の予定"));
        QVERIFY(header->text().contains(QStringLiteral("<b>差出人</b>")));
        // The header's bottom edge, mapped into the pane's coordinates, must lie at or above the
        // top of the text view.
        QVERIFY(header->mapTo(view_->Pane, QPoint(0, header->height())).y() <=
                view_->RichEdit->mapTo(view_->Pane, QPoint(0, 0)).y());
        // Only the text of the mail, selectable and copied.
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("こんにちは apple\nsecond Apple line\n"));
        view_->RichEdit->SelectAll();
        QCOMPARE(view_->RichEdit->SelectedText(), QStringLiteral("こんにちは apple\nsecond Apple line\n"));
        // Values are text, never markup.
        ClickNode(view_->TreeView, 2);
        QCOMPARE(header->Subject(), QStringLiteral("件名 <b>&"));
        // Markup characters in a value are escaped as entities in the header's rich text, so they
        // are shown as text.
        QVERIFY(header->text().contains(QStringLiteral("件名 &lt;b&gt;&amp;")));
        // Gone with the shown mail.
        Tavix->CloseFile(0);
        // After the only viewer closes, either no result window exists or its header is hidden.
        QVERIFY(!Tavix->SerchWindow || !Tavix->SerchWindow->Pane->Header->isVisible());
    }

    void storedBodiesShowInTheirOwnEncodings()
    {
        // The body as stored, each in its display charset; decoded (the
        // default) they all are UTF-8 text.
        ClickNode(view_->TreeView, 1);
        QCOMPARE(view_->RichEdit->Charset(), mailtext::TextCharset::Utf8);
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("日本語の本文 banana\n"));
        // The menu action switches to stored bodies. The node is clicked again so that the shown
        // mail is reloaded in that mode.
        Tavix->menuViewStoredBody->trigger();
        ClickNode(view_->TreeView, 1);
        QCOMPARE(view_->RichEdit->Charset(), mailtext::TextCharset::Iso2022Jp);
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("\n日本語の本文 banana\n"));
        ClickNode(view_->TreeView, 2);
        QCOMPARE(view_->RichEdit->Charset(), mailtext::TextCharset::Cp932);
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("\n表示 cherry apple\n"));
    }

    void longLinesAreCutBetweenCharacters_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("ISO-2022-JP") << QStringLiteral("ISO-2022-JP");
        QTest::newRow("UTF-8") << QStringLiteral("UTF-8");
        QTest::newRow("code page 932") << QStringLiteral("Shift_JIS");
    }
    void longLinesAreCutBetweenCharacters()
    {
        // 1500 kanji after one ASCII letter on one line: cut into pieces of
        // at most 1024 bytes, never inside a character; an ISO-2022-JP piece
        // starts inside the double-byte shift of the line.
        QFETCH(QString, encoding);
        // One ASCII letter and 1500 kanji, alternating between two characters. In code page 932
        // that is 1 + 3000 bytes, so at least 3 pieces of at most 1024 bytes, plus the end line,
        // gives at least 4 lines. UTF-8, at 3 bytes per kanji, gives more.
        QString line = QStringLiteral("a");
        for (int i = 0; i < 1500; ++i)
            line += i % 2 ? QStringLiteral("漢") : QStringLiteral("字");
        QStringEncoder encoder(encoding.toLatin1().constData());
        const QByteArray bytes = encoder.encode(line + QStringLiteral("\nend\n"));
        MailTextView& text = *view_->RichEdit;
        text.SetBytes(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        QVERIFY(text.LineCount() >= 4);
        QCOMPARE(text.Text(), line + QStringLiteral("\nend\n"));
        // A replacement character in any piece would mean a cut fell inside a multibyte character.
        for (int i = 0; i < text.LineCount(); ++i)
            QVERIFY(!text.LineText(i).contains(QChar(0xFFFD)));
    }

    void keyboardMovesShowTheMail()
    {
        ClickNode(view_->TreeView, 0);
        // The arrow key moves the selection, and the header and text follow it without a click.
        QTest::keyClick(view_->TreeView, Qt::Key_Down);
        QCOMPARE(view_->Pane->SelectedNode(), 1);
        QCOMPARE(view_->Pane->Header->Sender(), QStringLiteral("Bob Smith <bob@example.jp>"));
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("日本語の本文 banana\n"));
        QTest::keyClick(view_->TreeView, Qt::Key_End);
        QCOMPARE(view_->Pane->SelectedNode(), 2);
        QCOMPARE(view_->RichEdit->Text(), QStringLiteral("表示 cherry apple\n"));
    }

    void wordsMarkedAfterNewAndOrSearches()
    {
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        MailTextView* text = view_->RichEdit;
        ClickNode(view_->TreeView, 0);
        // Runs are (start, end-exclusive) character offsets within one line.
        QCOMPARE(text->MarkedRuns(0), Runs{});  // no search over this log yet

        Search(QStringLiteral("APPLE"), Tavix->ToolButtonNew);
        TfrmSerch* result = Tavix->SerchWindow;
        QVERIFY(result);
        QCOMPARE(result->Pane->Model->NodeCount(), 3);
        ClickNode(result->TreeView, 0);
        MailTextView* found = result->RichEdit;
        // The search ignores case. "apple" starts at offset 6, after five kana and a space.
        // "Apple" starts at 7, after "second" and a space.
        QCOMPARE(found->MarkedRuns(0), (Runs{{6, 11}}));   // こんにちは apple
        QCOMPARE(found->MarkedRuns(1), (Runs{{7, 12}}));   // second Apple line
        QCOMPARE(text->MarkedRuns(0), (Runs{{6, 11}}));    // the viewer's too

        Search(QStringLiteral("line"), Tavix->ToolButtonAnd);
        ClickNode(result->TreeView, 0);
        // The AND adds "line" to the marked words: offsets 13 to 17 in "second Apple line".
        QCOMPARE(found->MarkedRuns(1), (Runs{{7, 12}, {13, 17}}));
        Search(QStringLiteral("本文"), Tavix->ToolButtonOr);
        QCOMPARE(result->Pane->Model->NodeCount(), 2);  // apple AND line, OR 本文
        ClickNode(result->TreeView, 1);
        // The search went by the code page 932 bytes of 本文, which the
        // ISO-2022-JP body does not hold; the text shown marks it all the same.
        QCOMPARE(found->Text(), QStringLiteral("日本語の本文 banana\n"));
        // The first four characters come before 本文, so it spans offsets 4 to 6.
        QCOMPARE(found->MarkedRuns(0), (Runs{{4, 6}}));
        ClickNode(view_->TreeView, 2);
        // Offsets 10 to 15: two kanji, a space, six letters of cherry and a space come first.
        QCOMPARE(text->MarkedRuns(0), (Runs{{10, 15}}));  // 表示 cherry apple

        // A new search starts afresh; a word in no mail marks nothing.
        Search(QStringLiteral("cherry"), Tavix->ToolButtonNew);
        ClickNode(result->TreeView, 0);
        // Only "cherry" is marked now. The earlier words were dropped by the new search.
        QCOMPARE(found->MarkedRuns(0), (Runs{{3, 9}}));
        QCOMPARE(found->Text(), QStringLiteral("表示 cherry apple\n"));

        // A log searched no more keeps the words of its own searches.
        MessageRecorder messages;  // nothing found
        // With no log checked, the new search finds nothing, and its message is caught by the
        // recorder. The viewer still shows its own marks from the "cherry" search.
        frmFile->CheckList->item(0)->setCheckState(Qt::Unchecked);
        Search(QStringLiteral("banana"), Tavix->ToolButtonNew);
        ClickNode(view_->TreeView, 2);
        QCOMPARE(text->MarkedRuns(0), (Runs{{3, 9}}));
    }

    void everyCharacterAByteOfAnOccurrenceBelongsToIsMarked()
    {
        // A backslash is the second byte of 表 (0x95 0x5C) in code page 932
        // and of 本 (0x4B 0x5C) in ISO-2022-JP: the search finds it there, so
        // in the body as stored those characters are marked.
        Tavix->menuViewStoredBody->trigger();
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        Search(QStringLiteral("\\"), Tavix->ToolButtonNew);
        TfrmSerch* result = Tavix->SerchWindow;
        QCOMPARE(result->Pane->Model->NodeCount(), 3);
        ClickNode(result->TreeView, 1);
        QCOMPARE(result->RichEdit->MarkedRuns(1), (Runs{{1, 2}, {4, 5}}));  // 日本語の本文
        ClickNode(result->TreeView, 2);
        QCOMPARE(result->RichEdit->MarkedRuns(1), (Runs{{0, 1}}));  // 表示
        ClickNode(result->TreeView, 0);
        QCOMPARE(result->RichEdit->MarkedRuns(1), Runs{});
    }

    void f3GoesRoundTheOccurrences()
    {
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        Search(QStringLiteral("second"), Tavix->ToolButtonOr);
        TfrmSerch* result = Tavix->SerchWindow;
        ClickNode(result->TreeView, 0);
        MailTextView* text = result->RichEdit;
        QVERIFY(text->SelectedText().isEmpty());
        QTest::keyClick(result->TreeView, Qt::Key_F3);
        QCOMPARE(text->SelectedText(), QStringLiteral("apple"));
        QTest::keyClick(text, Qt::Key_F3);
        QCOMPARE(text->SelectedText(), QStringLiteral("second"));
        QTest::keyClick(text, Qt::Key_F3);
        QCOMPARE(text->SelectedText(), QStringLiteral("Apple"));
        QTest::keyClick(text, Qt::Key_F3);
        QCOMPARE(text->SelectedText(), QStringLiteral("apple"));  // round to the first
        QTest::keyClick(text, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(text->SelectedText(), QStringLiteral("Apple"));  // round to the last
        QTest::keyClick(text, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(text->SelectedText(), QStringLiteral("second"));

        // A mail without an occurrence: nothing happens.
        ClickNode(result->TreeView, 1);
        QCOMPARE(result->Pane->Model->NodeText(1), QStringLiteral("Re: plain"));
        // FindNext returns false when the mail holds no marked word. Neither the selection nor the
        // scroll position moves.
        QVERIFY(!text->FindNext());
        QTest::keyClick(text, Qt::Key_F3);
        QVERIFY(text->SelectedText().isEmpty());
        QCOMPARE(text->FirstVisibleLine(), 0);
    }

    void f3ScrollsAFarOccurrenceIntoView()
    {
        std::string body;
        for (int i = 0; i < 500; ++i)
            body += "filler line\n";
        body += "the needle\n";
        MailTextView* text = view_->RichEdit;
        // The words are set before the bytes, so the marks and the search apply to the text as it
        // is loaded.
        view_->Pane->SetWords({"needle"});
        text->SetBytes(body);
        QVERIFY(text->FindNext());
        QCOMPARE(text->SelectedText(), QStringLiteral("needle"));
        const int visible = text->viewport()->height() / text->fontMetrics().lineSpacing();
        QVERIFY(text->FirstVisibleLine() <= 500 && 500 < text->FirstVisibleLine() + visible);
        // "needle" comes after "the ", so it spans offsets 4 to 10.
        QCOMPARE(text->MarkedRuns(500), (Runs{{4, 10}}));
    }

    void columnWidthsAreSharedAndKept()
    {
        frmFile->CheckList->item(0)->setCheckState(Qt::Checked);
        Search(QStringLiteral("apple"), Tavix->ToolButtonNew);
        QHeaderView* own = view_->TreeView->header();
        QHeaderView* other = Tavix->SerchWindow->TreeView->header();
        // A default-constructed ColumnWidths holds the widths used when the settings give none.
        const settings::ColumnWidths defaults;
        QCOMPARE(own->sectionSize(1), defaults.From);
        QCOMPARE(other->sectionSize(2), defaults.Date);
        // A drag in one tree goes to every tree.
        own->resizeSection(1, 111);
        own->resizeSection(2, 77);
        QCOMPARE(other->sectionSize(1), 111);
        QCOMPARE(other->sectionSize(2), 77);
        // Closing the main window writes the column widths to the Columns section of the settings
        // file.
        Tavix->close();

        const platform::IniFile ini(PathBytes(Ini()));
        QCOMPARE(ini.ReadInteger("Columns", "From", 0), 111);
        QCOMPARE(ini.ReadInteger("Columns", "Date", 0), 77);
        QCOMPARE(ini.ReadInteger("Columns", "Subject", 0), defaults.Subject);
    }

    void storedWidthsComeBackAndDamagedOnesGiveDefaults()
    {
        DestroyMainWindow();
        QTemporaryDir folder;
        // Subject holds a valid number, From is not a number and Date is negative. The FileNames
        // section reopens the log, so one viewer exists to inspect.
        WriteFile(folder, QStringLiteral("Tavix.ini"),
                  "[Columns]\nSubject=250\nFrom=abc\nDate=-5\n[FileNames]\nFileName0=" + PathBytes(log_) + "\n");
        CreateMainWindow(folder.path());
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        QHeaderView* header = Tavix->Window[0]->TreeView->header();
        const settings::ColumnWidths defaults;
        QCOMPARE(header->sectionSize(0), 250);
        // Each unreadable or negative width falls back to its default, and that default is what
        // gets written back on close.
        QCOMPARE(header->sectionSize(1), defaults.From);
        QCOMPARE(header->sectionSize(2), defaults.Date);
        Tavix->close();
        const platform::IniFile ini(PathBytes(folder.path() + QStringLiteral("/Tavix.ini")));
        QCOMPARE(ini.ReadInteger("Columns", "Subject", 0), 250);
        QCOMPARE(ini.ReadInteger("Columns", "From", 0), defaults.From);
        QCOMPARE(ini.ReadInteger("Columns", "Date", 0), defaults.Date);
        DestroyMainWindow();
        // A fresh window is created for cleanup's DestroyMainWindow to remove.
        CreateMainWindow();  // for cleanup
    }

private:
    // A single folder serves the whole test object. init writes small.log into it again before
    // each test.
    QTemporaryDir dir_;
    QString log_;
    TfrmView* view_ = nullptr;
};

TAVIX_GUI_TEST_MAIN(MailReadingTest)
#include "mail_reading_test.moc"
