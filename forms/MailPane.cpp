#include "forms/MailPane.h"

#include <QAction>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "forms/DesignFont.h"
#include "forms/MailHeaderView.h"
#include "forms/MailTextView.h"
#include "forms/MailTreeModel.h"
#include "forms/MailTreeView.h"

MailPane::MailPane(int treeHeight, int splitterHeight, QWidget* parent) : QWidget(parent)
{
    Model = new MailTreeModel(this);

    auto* tree = new MailTreeView(19);  // child indent 19 pixels
    connect(tree, &MailTreeView::ClickedAnywhere, this, &MailPane::TreeClicked);
    connect(tree, &MailTreeView::SelectionMovedByKey, this, &MailPane::TreeClicked);
    TreeView = tree;
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setFont(DesignFont());
    TreeView->setModel(Model);

    RichEdit = new MailTextView;
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    RichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit->setFont(DesignFont());

    Header = new MailHeaderView;
    Header->setObjectName(QStringLiteral("Header"));
    Header->setFont(DesignFont());
    auto* mail = new QWidget;
    auto* mailLayout = new QVBoxLayout(mail);
    mailLayout->setContentsMargins(0, 0, 0, 0);
    mailLayout->setSpacing(0);
    mailLayout->addWidget(Header);
    mailLayout->addWidget(RichEdit, 1);

    Splitter = new QSplitter(Qt::Vertical);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    Splitter->setHandleWidth(splitterHeight);
    Splitter->addWidget(TreeView);
    Splitter->addWidget(mail);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({treeHeight, treeHeight * 2});

    FindNextAction = new QAction(this);
    FindNextAction->setShortcut(Qt::Key_F3);
    FindNextAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(FindNextAction, &QAction::triggered, RichEdit, &MailTextView::FindNext);
    addAction(FindNextAction);
    FindPreviousAction = new QAction(this);
    FindPreviousAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    FindPreviousAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(FindPreviousAction, &QAction::triggered, RichEdit, &MailTextView::FindPrevious);
    addAction(FindPreviousAction);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter);
}

void MailPane::LoadTree(std::vector<const MailLoginfo*> mails)
{
    LoadTree(MailTreeModel::BuildNodes(std::move(mails)));
}

void MailPane::LoadTree(MailTreeModel::Nodes nodes)
{
    struct ShowAgain {
        QTreeView* tree;
        ~ShowAgain()
        {
            tree->setUpdatesEnabled(true);
            tree->setVisible(true);
        }
    };
    TreeView->setVisible(false);
    TreeView->setUpdatesEnabled(false);
    const ShowAgain showAgain{TreeView};  // also when the list cannot be shown
    Model->SetNodes(std::move(nodes));    // every thread expanded
}

int MailPane::SelectedNode() const
{
    const QModelIndexList selected = TreeView->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    return Model->NodeIndex(selected.first());
}

void MailPane::ShowMail(const MailLoginfo& mail)
{
    Header->ShowMail(mail);
    RichEdit->SetBytes(std::string(mail.Body));
}

void MailPane::SetWords(const std::vector<std::string>& words)
{
    RichEdit->SetWords(words);
}

void MailPane::ClearText()
{
    Header->Clear();
    RichEdit->Clear();
}
