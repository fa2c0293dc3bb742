#pragma once
// The viewer of one open log: the thread tree above, the clicked mail's text
// below. It shows an entry of the open-log list, which holds the log object;
// the two are made and destroyed together. The log is read lazily: at the
// open command, at the viewer's first activation or at the first search
// that reaches it.
#include <optional>
#include <string>

#include <QMdiSubWindow>

#include "forms/MailTreeModel.h"
#include "model/SearchWords.h"
#include "model/mailcut.h"
#include "session/OpenLogs.h"

class MailPane;
class MailTextView;
class QTreeView;

class TfrmView : public QMdiSubWindow, public session::LogView {
    Q_OBJECT
public:
    // Shows entry of logs (which must outlive the viewer); the caption is
    // the file-name part of its path.
    TfrmView(session::OpenLogs& logs, session::OpenLog& entry, QWidget* parent = nullptr);
    ~TfrmView() override;

    const std::string& GetFileName() const { return entry_.Path; }
    bool Loaded() const { return entry_.Loaded; }
    mailcut* Log() const { return entry_.Log.get(); }
    session::OpenLog& Entry() const { return entry_; }

    // Reads, threads and shows the log unless that has already succeeded.
    // False when the log cannot be read. A load that fails or throws (out
    // of memory) leaves the log empty: no mails, no hits; the exception
    // goes on to the caller.
    bool LoadLog();
    // Searches the log for the code page 932 form of a word (std::nullopt:
    // one that code page cannot hold), loading it first if needed. False
    // when the log cannot be read.
    bool Serch(const std::optional<std::string>& word, int mode);
    // Shows the body of the selected node's mail.
    void TreeViewClick();
    // The text marks the words of the searches that ran over this log since
    // its last new search.
    void ShowSearchWords();

    MailPane* Pane;
    QTreeView* TreeView;
    MailTextView* RichEdit;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormActivate();
    void WindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    // On the loading worker: the tree of the threaded mails, built aside.
    void PrepareLoaded(const mailcut& log, WorkProgress& progress) override;
    // The log has been loaded: the tree shows its mails.
    void LogLoaded() override;
    void LoadDropped() override;
    // Shows the tree of the threaded mails; false for a log without mails.
    bool MakeTree();

    session::OpenLogs& logs_;
    session::OpenLog& entry_;
    bool shown_ = false;
    bool cancelled_ = false;  // a load was cancelled in the activation under way
    std::optional<MailTreeModel::Nodes> prepared_;  // built by the load, until shown
};
