// Files dropped on the main window open as the open command opens them.
#include <cerrno>
#include <chrono>
#include <thread>

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailTextView.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "platform/widgets/LongWork.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

QWidget* Target(const QString& name)
{
    if (name == QLatin1String("mdi area"))
        return Tavix->MdiArea->viewport();
    if (name == QLatin1String("viewer tree"))
        return Tavix->Window[0]->TreeView->viewport();
    if (name == QLatin1String("viewer text"))
        return Tavix->Window[0]->RichEdit->viewport();
    if (name == QLatin1String("file list"))
        return frmFile->CheckList->viewport();
    if (name == QLatin1String("search box"))
        return Tavix->SerchEdit;
    return nullptr;
}

// A drag from a file manager over target: enter, move, drop (as a copy or a
// move, as the file manager offers). Returns whether the drop was accepted
// and, through action, as what.
bool Drag(QWidget* target, QMimeData* data, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction,
          Qt::DropAction* action = nullptr)
{
    const QPointF at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at.toPoint(), offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at.toPoint(), offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    if (action)
        *action = drop.dropAction();
    return drop.isAccepted();
}

// What a file manager offers: the URLs, and the same as plain text (which
// the search box would take as a word).
QMimeData* Urls(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    QStringList lines;
    for (const QUrl& url : urls)
        lines.append(url.toString());
    data->setText(lines.join(QLatin1Char('\n')));
    return data;
}

}  // namespace

class FileDropTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        first_ = WriteBeckyLog(dir_, "first.log", ChainThreads(2, 1));
        a_ = WriteBeckyLog(dir_, "a.log", ChainThreads(4, 2));
        b_ = WriteBeckyLog(dir_, "b.log", ChainThreads(6, 3));
        text_ = WriteFile(dir_, "notes.txt", "just some text\n.\nnot a log\n");
        CreateMainWindow();
        // A viewer to drop on.
        OpenDialogAnswer answer(QStringList{first_});
        Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        Tavix->Window[0]->showNormal();
    }
    void cleanup()
    {
        DestroyMainWindow();
    }

    void twoFilesOneRefused_data()
    {
        QTest::addColumn<QString>("target");
        for (const char* target : {"mdi area", "viewer tree", "viewer text", "file list", "search box"})
            QTest::newRow(target) << QString::fromLatin1(target);
    }
    void twoFilesOneRefused()
    {
        QFETCH(QString, target);
        MessageRecorder messages;
        std::unique_ptr<QMimeData> data(
            Urls({QUrl::fromLocalFile(b_), QUrl::fromLocalFile(text_), QUrl::fromLocalFile(a_)}));
        Qt::DropAction action = Qt::IgnoreAction;
        QVERIFY(Drag(Target(target), data.get(), Qt::CopyAction | Qt::MoveAction, &action));
        QCOMPARE(action, Qt::CopyAction);  // never a move: the file manager keeps its files
        // Opened once the drop has finished, in the order the drag lists them.
        QTRY_COMPARE(Tavix->Window.size(), std::size_t{3});
        QCOMPARE(OpenNames(), (QStringList{first_, b_, a_}));
        QCOMPARE(messages.texts, QStringList{RefusedTogether({{text_, kNotALog}})});
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("Message 0"));
        QVERIFY(Tavix->Window[1]->Loaded());  // read at once, as by the open command
        QVERIFY(Tavix->Window[2]->Loaded());
        QCOMPARE(Tavix->Window[2]->Log()->Mails.size(), std::size_t{4});
        QVERIFY(Tavix->SerchEdit->text().isEmpty());  // no path typed into the search box
    }

    void dropOfAnOpenFileIsRefused()
    {
        MessageRecorder messages;
        std::unique_ptr<QMimeData> data(Urls({QUrl::fromLocalFile(first_)}));
        QVERIFY(Drag(Tavix->MdiArea->viewport(), data.get()));
        QTRY_COMPARE(messages.texts, QStringList{RefusedTogether({{first_, kAlreadyOpen}})});
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
    }

    // Three files, two refused for different reasons: one box, after the
    // third has opened, naming both with their reasons in the drop's order.
    void twoRefusedForDifferentReasonsInOneBox_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("reasons");  // of the refused ones, in order
        QTest::newRow("not a log, already open") << QStringList{"notes.txt", "a.log", "first.log"}
                                                 << QStringList{kNotALog, kAlreadyOpen};
        QTest::newRow("cannot be read, not a log") << QStringList{"missing.log", "notes.txt", "a.log"}
                                                   << QStringList{CannotRead(ENOENT), kNotALog};
        QTest::newRow("already open, cannot be read") << QStringList{"a.log", "first.log", "sub"}
                                                      << QStringList{kAlreadyOpen, CannotRead(EISDIR)};
    }
    void twoRefusedForDifferentReasonsInOneBox()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, reasons);
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("sub")));
        QList<QUrl> urls;
        QList<QPair<QString, QString>> refused;
        for (const QString& name : dropped) {
            const QString path = dir_.filePath(name);
            urls.append(QUrl::fromLocalFile(path));
            if (name != QLatin1String("a.log"))
                refused.append({path, reasons[refused.size()]});
        }
        MessageRecorder messages;
        int openAtBox = -1;
        messages.onShow = [&openAtBox](const QString&) { openAtBox = static_cast<int>(Tavix->Window.size()); };
        std::unique_ptr<QMimeData> data(Urls(urls));
        QVERIFY(Drag(Tavix->MdiArea->viewport(), data.get()));
        QTRY_COMPARE(messages.texts.size(), 1);
        QCOMPARE(messages.texts[0], RefusedTogether(refused));
        QCOMPARE(openAtBox, 2);  // a.log had opened before the box came
        QCOMPARE(OpenNames(), (QStringList{first_, a_}));
        QVERIFY(Tavix->Window[1]->Loaded());
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("Message 0"));
        QTest::qWait(20);
        QCOMPARE(messages.texts.size(), 1);
    }

    void dropWithoutLocalFileIsNotTaken()
    {
        MessageRecorder messages;
        std::unique_ptr<QMimeData> web(Urls({QUrl(QStringLiteral("https://example.jp/a.log"))}));
        QVERIFY(!Drag(Tavix->MdiArea->viewport(), web.get()));
        QVERIFY(!Drag(Tavix->Window[0]->TreeView->viewport(), web.get()));
        // A move is all the source offers: taking it would delete the file there.
        std::unique_ptr<QMimeData> moveOnly(Urls({QUrl::fromLocalFile(a_)}));
        QVERIFY(!Drag(Tavix->MdiArea->viewport(), moveOnly.get(), Qt::MoveAction));
        QTest::qWait(20);
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        QVERIFY(messages.texts.isEmpty());
    }

    void filesOfADropOpenAfterWorkThatStartedMeanwhile()
    {
        std::unique_ptr<QMimeData> data(Urls({QUrl::fromLocalFile(a_)}));
        QVERIFY(Drag(Tavix->MdiArea->viewport(), data.get()));
        // Work that starts before the drop's files open (its event loop
        // would otherwise open them in the middle of it).
        platform::RunLongWork(Tavix, QStringLiteral("x"), [](WorkProgress&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        });
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
        QTRY_COMPARE(Tavix->Window.size(), std::size_t{2});
        QVERIFY(Tavix->Window[1]->Loaded());
    }

    void plainTextStillDropsIntoTheSearchBox()
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(QStringLiteral("会議"));
        QVERIFY(Drag(Tavix->SerchEdit, data.get()));
        QCOMPARE(Tavix->SerchEdit->text(), QStringLiteral("会議"));
        QTest::qWait(20);
        QCOMPARE(Tavix->Window.size(), std::size_t{1});
    }

private:
    QTemporaryDir dir_;
    QString first_, a_, b_, text_;
};

TAVIX_GUI_TEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
