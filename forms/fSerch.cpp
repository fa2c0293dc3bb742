/*
 * Holds the hits as two parallel vectors, HitMails and HitLogs, whose entry i belongs to tree node
 * i. ShowHits refills them and MakeTree hands HitMails to the pane. A click looks the selected
 * node up in both vectors to show its text, and the pane's LogOfNode reads HitLogs the same way,
 * returning null past its end.
 */
#include "forms/fSerch.h"

#include <QCloseEvent>

#include "forms/DesignFont.h"
#include "forms/MailPane.h"
#include "forms/MailTreeModel.h"
#include "forms/MailTreeView.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/NormalBounds.h"

TfrmSerch::TfrmSerch(QWidget* parent) : QMdiSubWindow(parent)
{
    setObjectName(QStringLiteral("frmSerch"));  // component name of the stored placement
    setWindowTitle(QStringLiteral("Serch Result"));
    setFont(DesignFont());
    Pane = new MailPane(129, 16);
    TreeView = Pane->TreeView;
    RichEdit = Pane->RichEdit;
    setWidget(Pane);
    connect(Pane, &MailPane::TreeClicked, this, &TfrmSerch::TreeViewClick);
    Pane->ListsHits = true;
    // A node beyond HitLogs gets null, as after ClearMails while the old tree is still shown.
    Pane->LogOfNode = [this](int node) -> const session::OpenLog* {
        return node >= 0 && static_cast<std::size_t>(node) < HitLogs.size() ? HitLogs[static_cast<std::size_t>(node)]
                                                                            : nullptr;
    };
    platform::TrackNormalBounds(this);  // its stored placement when minimised
}

TfrmSerch::~TfrmSerch() = default;

void TfrmSerch::ClearMails()
{
    HitMails.clear();
    HitLogs.clear();
}

void TfrmSerch::ForgetMails()
{
    HitMails.clear();
    HitLogs.clear();
    Pane->ClearText();
    Pane->LoadTree(std::vector<const MailLoginfo*>{});
}

void TfrmSerch::AddMail(const MailLoginfo* mail, const session::OpenLog* log)
{
    HitMails.push_back(mail);
    HitLogs.push_back(log);
}

void TfrmSerch::MakeTree()
{
    // An empty list still goes on, so the old tree is replaced by an empty one.
    if (HitMails.empty())
        platform::ShowMessageBox(QStringLiteral("データがありません"));
    Pane->ClearText();
    // The tree keeps its own copy of the list, so HitMails may be refilled
    // while the old tree is still shown.
    Pane->LoadTree(HitMails);
}

void TfrmSerch::TreeViewClick()
{
    const int node = Pane->SelectedNode();
    // The selected node can lie past HitMails once ClearMails has emptied it under the old tree.
    if (node < 0 || static_cast<std::size_t>(node) >= HitMails.size())
        return;
    Pane->ShowMail(*HitMails[static_cast<std::size_t>(node)], *HitLogs[static_cast<std::size_t>(node)]);
}

void TfrmSerch::closeEvent(QCloseEvent* event)
{
    // The close box only minimises; the next refill brings it back.
    event->ignore();
    showMinimized();
}

void TfrmSerch::ShowHits(const session::HitList& hits, const std::vector<SearchWord>& words)
{
    ClearMails();
    // hits.Logs is read at the same index, so it needs at least as many entries as hits.Mails.
    for (std::size_t i = 0; i < hits.Mails.size(); ++i)
        AddMail(hits.Mails[i], hits.Logs[i]);
    Pane->SetWords(words);
    MakeTree();
}
