#pragma once
// The body of a viewer and of the search result window: the thread tree at
// the top, a splitter, and below it the chosen mail (clicked, or reached
// with the keyboard) as a reader sees it: a header block (sender, recipients,
// date, subject), the line of its attachments, then its text. The mail is
// read back from its log and parsed by the message layer; with the stored
// body chosen, the text is the body as the log holds it.
// The search words given to it are marked in the text; F3 and Shift+F3 (with
// the focus anywhere in the pane) go to their next and previous occurrence;
// ShowSource (the main window's Ctrl+U) opens the mail's stored bytes in a
// window of their own.
// The mails it lists go out through its export menu (the tree's context menu
// and the main window's エクスポート menu): the selected mail, its thread,
// every mail of the window or of the selected mail's log; the shown mail is
// printed, saved as PDF, or copied whole (header lines and text).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "export/ExportList.h"
#include "forms/MailTreeModel.h"
#include "message/MailShow.h"
#include "model/MailLoginfo.h"
#include "model/SearchWords.h"
#include "session/OpenLogs.h"

class QAction;
class QMenu;
class QSplitter;
class MailAttachmentList;
class MailHeaderView;
class MailTextView;
class MailTreeView;
class MailTreeModel;

class MailPane : public QWidget {
    Q_OBJECT
public:
    // treeHeight and splitterHeight in pixels: the tree's starting height and
    // the height of the bar the user drags.
    MailPane(int treeHeight, int splitterHeight, QWidget* parent = nullptr);

    // Replaces the tree's nodes by one node per mail, threads expanded. The
    // tree is hidden while its nodes are replaced.
    void LoadTree(std::vector<const MailLoginfo*> mails);
    // The same with nodes built before (MailTreeModel::BuildNodes).
    void LoadTree(MailTreeModel::Nodes nodes);
    // Absolute index of the selected node, -1 when there is none.
    int SelectedNode() const;
    // Shows a mail of log (which must outlive its showing: ClearText lets
    // go of it) from its first line.
    void ShowMail(const MailLoginfo& mail, const session::OpenLog& log);
    void ClearText();
    // Whether the text is the body as stored (the log's bytes) instead of
    // the decoded mail; the shown mail is shown again.
    void SetStoredBody(bool stored);
    bool StoredBody() const { return storedBody_; }
    // Opens the shown mail's stored bytes in a window (Ctrl+U); nothing
    // without a mail.
    void ShowSource();
    // Asks where to save attachment number index of the shown mail, then
    // writes it there.
    void SaveAttachment(int index);
    // The words whose occurrences the text marks (code page 932 bytes).
    void SetWords(const std::vector<std::string>& words);
    void SetWords(const std::vector<SearchWord>& words);

    enum class ExportScope {
        Mail,    // the selected mail
        Thread,  // every mail of the window in the selected mail's thread
        Window,  // every mail of the window
        Log,     // every mail of the selected mail's log (the viewer's log)
    };
    // Adds what can be exported (scopes by formats), 印刷... and PDFに保存...
    void FillExportMenu(QMenu* menu);
    // The mails of scope, in the window's order.
    void GatherExport(ExportScope scope, mailexport::ExportList& list) const;
    void ExportMails(ExportScope scope, mailexport::Format format);
    // The shown mail (header block, attachment names, text as shown).
    void PrintMail();
    void SaveMailPdf();
    // The shown mail as text (header lines, attachments, text) to the clipboard.
    void CopyWholeMail();
    // The shown mail as a reader sees it (the text as the pane shows it);
    // nothing while no mail is shown.
    const std::optional<message::ShownMail>& Shown() const { return shown_; }

    // The log of node: set by the window that holds the pane.
    std::function<const session::OpenLog*(int node)> LogOfNode;
    // The pane lists search hits (the result window): its menu offers them all.
    bool ListsHits = false;

    MailTreeView* TreeView;
    QSplitter* Splitter;
    MailHeaderView* Header;
    MailAttachmentList* Attachments;
    MailTextView* RichEdit;
    MailTreeModel* Model;
    QAction* FindNextAction;      // F3
    QAction* FindPreviousAction;  // Shift+F3
    QAction* SourceAction;        // ソースを表示 (the main window's Ctrl+U)
    QAction* CopyMailAction;      // コピー (メール全体), in the text's and the header's context menus

signals:
    // A click anywhere in the tree (on a node or not), or a key that moved
    // its selection.
    void TreeClicked();

private:
    // The shown mail's stored bytes, or nothing (after telling the user why).
    std::optional<std::string> StoredBytes();
    // Tells once per log that its file changed or went since it was loaded.
    void TellSourceProblem(const message::MailShowing& shown);

    std::optional<message::ShownMail> shown_;
    const MailLoginfo* mail_ = nullptr;
    const session::OpenLog* log_ = nullptr;
    bool storedBody_ = false;
};
