/*
 * Helpers for the GUI tests: expected message texts, Shift_JIS mail logs in the Becky format
 * written into a temporary folder, hooks that stand in for modal message boxes and the open
 * dialog, setting up and tearing down the main window, and clicks and readouts on the mail tree.
 * MessageRecorder and OpenDialogAnswer set their hook when built and take it away when destroyed,
 * so they must outlive the actions they answer. CreateMainWindow and DestroyMainWindow share the
 * file-level settingsDir: a second CreateMainWindow deletes the folder of the first.
 */
#include "tests/gui/GuiFixture.h"

#include <system_error>

#include <QAbstractItemModel>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTreeView>

#include "app/Forms.h"
#include "app/fmain.h"
#include "forms/MailTreeModel.h"
#include "forms/MailTreeView.h"
#include "forms/fViewer.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenDialog.h"
#include "settings/SettingsFiles.h"
#include "tests/Utils/BeckyLogText.h"

namespace guitest {

QString CannotRead(int error)
{
    // The reason comes from the error number through the generic category, read as local 8-bit
    // text, so it matches what the program shows for the same error.
    return QStringLiteral("読み込めません (") +
           QString::fromLocal8Bit(std::error_code(error, std::generic_category()).message()) + QLatin1Char(')');
}

QString RefusedTogether(const QList<QPair<QString, QString>>& files)
{
    QString text = QStringLiteral("次のファイルは開けません");
    // One line "path: reason" per file under the heading; an empty list gives the heading alone.
    for (const auto& [path, reason] : files)
        text += QLatin1Char('\n') + path + QStringLiteral(": ") + reason;
    return text;
}

std::string Sjis(const std::string& utf8)
{
    // Test subjects and bodies are written as UTF-8 in the source, while the log file holds them
    // as Shift_JIS.
    QStringEncoder encoder("Shift_JIS");
    const QByteArray bytes = encoder.encode(QString::fromStdString(utf8));
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A file that cannot be written stops the whole run at once rather than letting a test read a
    // file that is not there.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

QString WriteBeckyLog(const QTemporaryDir& dir, const QString& name, const std::vector<TestMail>& mails)
{
    std::string text;
    for (const TestMail& m : mails) {
        // The other header fields are ASCII, so only the subject is converted; the date goes in as
        // given.
        const std::string headers =
            "From: sender@example.jp\nSubject:" + Sjis(m.subject) + "\nDate:" + m.date + "\n";
        text += testutils::BeckyMailText(headers, m.id, m.replyTo, Sjis(m.body));
    }
    return WriteFile(dir, name, text);
}

std::vector<TestMail> ChainThreads(int n, int perThread)
{
    std::vector<TestMail> mails;
    for (int i = 0; i < n; ++i) {
        char date[64];
        // The index counts seconds: i = 3661 gives "01 Jan 2001 01:01:01 +0900". The day wraps
        // after 28 days, so later indexes repeat dates.
        std::snprintf(date, sizeof date, "%02d Jan 2001 %02d:%02d:%02d +0900", 1 + i / 86400 % 28,
                      i / 3600 % 24, i / 60 % 60, i % 60);
        TestMail m;
        m.date = date;
        m.id = "m" + std::to_string(i) + "@test";
        // Every perThread-th mail starts a thread and each other one replies to the mail before
        // it: with perThread 3, m1 answers m0, m2 answers m1, and m3 starts anew.
        if (i % perThread != 0)
            m.replyTo = "m" + std::to_string(i - 1) + "@test";
        m.subject = "Mail " + std::to_string(i);
        m.body = "body " + std::to_string(i) + "\n";
        mails.push_back(m);
    }
    return mails;
}

namespace {

// What a modal box does while it waits: a nested event loop that handles
// the events already posted and paints every visible window.
void RunModalWait()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->repaint();
        }
        loop.quit();
    });
    loop.exec();
}

}  // namespace

MessageRecorder::MessageRecorder()
{
    // The hook records the text, lets the test react through onShow, then spins a nested loop as a
    // real modal box would; the hook in place before is kept for the destructor.
    previous_ = platform::SetMessageBoxHook([this](const QString& text) {
        texts.append(text);
        if (onShow)
            onShow(text);
        RunModalWait();
    });
}

MessageRecorder::~MessageRecorder()
{
    platform::SetMessageBoxHook(previous_);
}

void FailOnUnansweredMessageBoxes()
{
    // A real modal box would wait for a click that never comes.
    platform::SetMessageBoxHook([](const QString& text) {
        qFatal("a message box that no test answers: %s", qPrintable(text));
    });
}

OpenDialogAnswer::OpenDialogAnswer(std::optional<QStringList> paths)
{
    // The answer is captured by value, so every dialog opened while this object lives gets the
    // same paths.
    platform::SetOpenDialogHook([paths] { return paths; });
}

OpenDialogAnswer::~OpenDialogAnswer()
{
    // An empty function takes the hook away.
    platform::SetOpenDialogHook({});
}

namespace {
QTemporaryDir* settingsDir = nullptr;
}  // namespace

QString SettingsDir()
{
    return settingsDir ? settingsDir->path() : QString();
}

void CreateMainWindow(const QString& programDir, const QString& programName)
{
    // The program's ini files live beside its executable: each window gets
    // a folder of its own (a fresh one unless the test names one), so no
    // test sees the settings another one left.
    delete settingsDir;
    // The pointer is cleared at once so a named programDir leaves no dangling folder behind for
    // SettingsDir.
    settingsDir = nullptr;
    QString dir = programDir;
    if (dir.isEmpty()) {
        settingsDir = new QTemporaryDir;
        dir = settingsDir->path();
    }
    settings::SetExecutablePath(PathBytes(dir + QLatin1Char('/') + programName));
    CreateForms();
    Tavix->show();
    // A window that never gets exposed stops the run.
    if (!QTest::qWaitForWindowExposed(Tavix))
        qFatal("main window not shown");
}

void DestroyMainWindow()
{
    DestroyForms();
    // The forms go first, then the executable path is cleared, and only then is the folder
    // removed.
    settings::SetExecutablePath(std::nullopt);
    delete settingsDir;
    settingsDir = nullptr;
}

QStringList OpenNames()
{
    QStringList names;
    for (const TfrmView* view : Tavix->Window)
        names.append(QString::fromStdString(view->GetFileName()));
    return names;
}

std::string PathBytes(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void ClickNode(QTreeView* tree, int node)
{
    auto* model = static_cast<MailTreeModel*>(tree->model());
    const QModelIndex index = model->IndexOfNode(node);
    tree->scrollTo(index);
    auto* view = qobject_cast<MailTreeView*>(tree);
    // On the node's text, just after its mark (the mark toggles the node).
    auto textPoint = [&] {
        const QRect rect = tree->visualRect(index);
        return view ? QPoint(view->MarkRect(node).right() + 4, rect.center().y()) : rect.center();
    };
    QPoint point = textPoint();
    if (point.x() >= tree->viewport()->width()) {
        // Scrolls so the point lands mid-viewport: with a 400 wide viewport and x = 700 the bar
        // moves on by 500, leaving the point at 200.
        tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->value() + point.x() -
                                              tree->viewport()->width() / 2);
        point = textPoint();
    }
    if (!tree->visualRect(index).isValid() || !tree->viewport()->rect().contains(point))
        qFatal("node %d is not visible", node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, point);
}

void DoubleClick(QWidget* viewport, QPoint point)
{
    // A full click comes before the double-click event, in the order a real double click delivers
    // them.
    QTest::mousePress(viewport, Qt::LeftButton, {}, point);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
}

QStringList TreeLines(QTreeView* tree)
{
    const auto* model = static_cast<const MailTreeModel*>(tree->model());
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) {
        const int node = model->NodeIndex(model->index(row, 0));
        // Each node's level shows as that many dots before its text: a node at level 2 reads
        // "..Mail 3".
        lines.append(QString(model->NodeLevel(node), QLatin1Char('.')) + model->NodeText(node));
    }
    return lines;
}

}  // namespace guitest
