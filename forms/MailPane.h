#pragma once
// The body of a viewer and of the search result window: the thread tree at
// the top, a splitter, and the text of the clicked mail below.
#include <vector>

#include <QWidget>

#include "model/MailLoginfo.h"

class QSplitter;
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
    // Absolute index of the selected node, -1 when there is none.
    int SelectedNode() const;
    // Shows a mail's body from its first line.
    void ShowBody(const MailLoginfo& mail);
    void ClearText();

    MailTreeView* TreeView;
    QSplitter* Splitter;
    MailTextView* RichEdit;
    MailTreeModel* Model;

signals:
    // A click anywhere in the tree (on a node or not).
    void TreeClicked();
};
