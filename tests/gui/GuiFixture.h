#pragma once
// Helpers of the GUI tests: log files written on the fly, recorders for
// message boxes and answers for the open dialog, and a fresh main window per
// test.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "app/TavixApplication.h"
#include "platform/widgets/MessageBox.h"

class QTreeView;
class TfrmView;

namespace guitest {

// One mail of a Becky log; texts are UTF-8 and written as code page 932.
struct TestMail {
    std::string date;       // e.g. "Tue, 08 Sep 1998 10:00:00 +0900"
    std::string id;         // Message-Id without brackets
    std::string replyTo;    // In-Reply-To id, empty for a thread root
    std::string subject;    // "Subject:" value as written (may be empty)
    std::string body;       // body lines, each ending with "\n"
};

// The message of the open command for a file it refuses, and the box of the
// open command for the refused file at path: the message, then the file.
inline const QString kRefusedOpen = QStringLiteral("知らないファイル形式か, 既に読み込んでいるファイルです");
inline QString RefusedOpen(const QString& path)
{
    return kRefusedOpen + QLatin1Char('\n') + path;
}
// The reasons of a drop's or the start's box, and that box for the refused
// files given as (path, reason).
inline const QString kNotALog = QStringLiteral("知らないファイル形式です");
inline const QString kAlreadyOpen = QStringLiteral("既に読み込んでいるファイルです");
QString CannotRead(int error);  // "読み込めません (<the system's text of errno error>)"
QString RefusedTogether(const QList<QPair<QString, QString>>& files);

// The paths of the open logs, in list order.
QStringList OpenNames();

// Shift-JIS bytes of a UTF-8 text.
std::string Sjis(const std::string& utf8);

// Writes a Becky log (every mail opens with a "From:" line, so the file is
// recognised once it holds two mails) and returns its path.
QString WriteBeckyLog(const QTemporaryDir& dir, const QString& name, const std::vector<TestMail>& mails);
// Writes raw bytes and returns the path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& bytes);

// n mails in threads of `perThread` (root, reply, reply to the reply ...):
// subject "Mail <i>", body "body <i>\n".
std::vector<TestMail> ChainThreads(int n, int perThread);

// Answers message boxes while it lives, as a user would: the box is modal,
// so before it is answered a nested event loop runs that handles pending
// events and repaints every visible window (a window that still shows
// freed data is caught there). The texts are recorded; onShow, when set,
// runs as each box comes up.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList texts;
    std::function<void(const QString& text)> onShow;

private:
    platform::MessageBoxHook previous_;
};

// Makes a message box that no MessageRecorder answers end the test at once.
void FailOnUnansweredMessageBoxes();

// Answers every open dialog with the given paths while it lives.
class OpenDialogAnswer {
public:
    explicit OpenDialogAnswer(std::optional<QStringList> paths);
    ~OpenDialogAnswer();
};

// Creates Tavix and frmFile and shows the main window; DestroyMainWindow undoes it.
// The program runs as if its executable were programDir/programName; with no
// folder given, a fresh empty one (so no settings files) is used.
void CreateMainWindow(const QString& programDir = {}, const QString& programName = QStringLiteral("Tavix"));
void DestroyMainWindow();
// The fresh folder of the running main window ("" when the test named one).
QString SettingsDir();

// The bytes of a path as the program keeps it.
std::string PathBytes(const QString& path);

// Sends a real click (press and release) to the node of absolute index i.
void ClickNode(QTreeView* tree, int node);
// Sends press, release and double-click to the viewport at a point.
void DoubleClick(QWidget* viewport, QPoint point);

// Texts of the shown nodes of a tree in depth-first order, each prefixed by
// one "." per level.
QStringList TreeLines(QTreeView* tree);

}  // namespace guitest

// main() of a GUI test: the tests run inside the program's application
// object, with the model's messages shown as message boxes, as in the program.
#define TAVIX_GUI_TEST_MAIN(TestClass)                 \
    int main(int argc, char** argv)                    \
    {                                                  \
        TavixApplication app(argc, argv);              \
        platform::RouteModelMessagesToMessageBox();    \
        guitest::FailOnUnansweredMessageBoxes();       \
        TestClass test;                                \
        return QTest::qExec(&test, argc, argv);        \
    }
