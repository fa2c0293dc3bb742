#pragma once
// The viewer of one open log: the thread tree above, the clicked mail's text
// below. It owns the log object for as long as it lives and reads the file
// lazily: at the open command, at its first activation or at the first
// search that reaches it.
#include <memory>
#include <string>

#include <QMdiSubWindow>

#include "model/SearchWords.h"
#include "model/mailcut.h"

class MailPane;
class MailTextView;
class QTreeView;

class TfrmView : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmView(QWidget* parent = nullptr);
    ~TfrmView() override;

    // Stores the path (bytes as the system gives them), sets the caption to
    // its file-name part and creates the reader of the detected format.
    void SetFileName(const std::string& path);
    const std::string& GetFileName() const { return FileName; }
    // Reads, threads and shows the log unless that has already succeeded.
    // False when the log cannot be read (or there is no log object). A load
    // that fails or throws (out of memory) leaves the log empty: no mails,
    // no hits; the exception goes on to the caller.
    bool LoadLog();
    // Threads the mails and builds the tree; false for a log without mails.
    bool MakeTree();
    // Searches the log for a word (folded in place), loading it first if
    // needed. False when the log cannot be read.
    bool Serch(char* word, int mode);
    // The same for a word that occurs in no mail (one code page 932 cannot
    // hold): a new or AND search leaves no hits, an OR search keeps them.
    bool SerchNothing(int mode);
    // Shows the body of the selected node's mail.
    void TreeViewClick();

    std::string FileName;
    bool Loaded = false;
    std::unique_ptr<mailcut> Log;
    // The words of the searches that ran over this log since its last new
    // search; the text marks them.
    SearchWords Words;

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

    // Replaces the log by an empty one of its type, the tree emptied first.
    void ForgetPartialLoad();

    bool shown_ = false;
    int logType_ = -1;  // what serch_log_type found at SetFileName
};
