#pragma once
// The body of a viewer and of the search result window: the thread tree at
// the top, a splitter, and below it the chosen mail (clicked, or reached
// with the keyboard): a header block (sender, date, subject) above its text.
// The search words given to it are marked in the text; F3 and Shift+F3 (with
// the focus anywhere in the pane) go to their next and previous occurrence.
#include <string>
#include <vector>

#include <QWidget>

#include "forms/MailTreeModel.h"
#include "model/MailLoginfo.h"

class QAction;
class QSplitter;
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
    // Shows a mail's header block and its body from its first line.
    void ShowMail(const MailLoginfo& mail);
    void ClearText();
    // The words whose occurrences the text marks (code page 932 bytes).
    void SetWords(const std::vector<std::string>& words);

    MailTreeView* TreeView;
    QSplitter* Splitter;
    MailHeaderView* Header;
    MailTextView* RichEdit;
    MailTreeModel* Model;
    QAction* FindNextAction;      // F3
    QAction* FindPreviousAction;  // Shift+F3

signals:
    // A click anywhere in the tree (on a node or not), or a key that moved
    // its selection.
    void TreeClicked();
};
