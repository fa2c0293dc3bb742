#pragma once
// The search result window: every mail of every hit thread of the ticked
// logs as one thread tree, the clicked mail's text below. Its list points at
// mails inside the viewers' logs and owns none; the main window refills it
// after every search and every closed log.
#include <vector>

#include <QMdiSubWindow>

#include "model/MailLoginfo.h"
#include "session/OpenLogs.h"

class MailPane;
class MailTextView;
class QTreeView;

class TfrmSerch : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmSerch(QWidget* parent = nullptr);
    ~TfrmSerch() override;

    void ClearMails();
    // Empties the list, the tree and the text without a word to the user:
    // run before a log whose mails may be listed is destroyed.
    void ForgetMails();
    // A mail of log (both must outlive the list: see ForgetMails).
    void AddMail(const MailLoginfo* mail, const session::OpenLog* log);
    // Builds the tree from HitMails; tells the user when there is nothing.
    void MakeTree();
    // The one refill after a search or a closed log: the list becomes the
    // hits, the text pane marks the words, and the tree is built.
    void ShowHits(const session::HitList& hits, const std::vector<SearchWord>& words);
    // Shows the body of the selected node's mail.
    void TreeViewClick();

    std::vector<const MailLoginfo*> HitMails;  // not owned; entry i is node i
    std::vector<const session::OpenLog*> HitLogs;  // the log of each of HitMails

    MailPane* Pane;
    QTreeView* TreeView;
    MailTextView* RichEdit;

protected:
    void closeEvent(QCloseEvent* event) override;
};
