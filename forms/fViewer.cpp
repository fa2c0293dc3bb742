#include "forms/fViewer.h"

#include <vector>

#include <QCloseEvent>
#include <QTimer>
#include <QTreeView>

#include "forms/DesignFont.h"
#include "forms/MailPane.h"
#include "forms/MailTreeModel.h"
#include "forms/MailTreeView.h"
#include "model/WorkBlocks.h"
#include "platform/widgets/FileNameText.h"
#include "platform/widgets/LongWork.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/NormalBounds.h"
#include "platform/widgets/WaitCursor.h"

TfrmView::TfrmView(session::OpenLogs& logs, session::OpenLog& entry, QWidget* parent)
    : QMdiSubWindow(parent), logs_(logs), entry_(entry)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("frmView"));  // component name of the stored placement
    setWindowTitle(platform::FileNameText(entry.Path));
    setFont(DesignFont());
    Pane = new MailPane(137, 17);
    TreeView = Pane->TreeView;
    RichEdit = Pane->RichEdit;
    setWidget(Pane);
    connect(Pane, &MailPane::TreeClicked, this, &TfrmView::TreeViewClick);
    Pane->LogOfNode = [this](int) -> const session::OpenLog* { return &entry_; };
    connect(this, &QMdiSubWindow::windowStateChanged, this, &TfrmView::WindowStateChanged);
    platform::TrackNormalBounds(this);
    entry_.View = this;
}

TfrmView::~TfrmView()
{
    // The base class still changes the window state while it is destroyed;
    // this part of the object is gone by then.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    // The tree lets go of the mails before the log goes with the entry.
    Pane->Model->Clear();
    entry_.View = nullptr;
}

bool TfrmView::LoadLog()
{
    if (entry_.Loaded)
        return true;
    platform::WaitCursor wait;
    // A load that fails leaves a fresh, empty log behind: nothing shown may
    // point into the one that went.
    Pane->Model->Clear();
    // A cancelled load leaves the log as it was: named, not loaded.
    bool loaded = false;
    const platform::WorkEnd end =
        platform::RunLongWork(this, platform::FileNameText(entry_.Path) + QStringLiteral("を読み込み中"),
                              [this, &loaded](WorkProgress& progress) { loaded = logs_.Load(entry_, &progress); });
    if (end == platform::WorkEnd::Cancelled) {
        // A restore activates the viewer in two steps under a window
        // manager; the load runs at the first, and the second comes once the
        // cancelled load has returned. It is the same activation: it must
        // not load again.
        cancelled_ = true;
        QTimer::singleShot(0, this, [this] { cancelled_ = false; });
        return false;
    }
    return loaded;
}

void TfrmView::PrepareLoaded(const mailcut& log, WorkProgress& progress)
{
    // The log is not loaded yet: no window looks at it or at prepared_.
    prepared_.reset();
    std::vector<const MailLoginfo*> mails;
    mails.reserve(log.Mails.size());
    std::size_t gathered = 0;
    for (const MailLoginfo& mail : log.Mails) {
        if (++gathered % kWorkBlock == 0)
            progress.Check();
        mails.push_back(&mail);
    }
    prepared_ = MailTreeModel::BuildNodes(std::move(mails), [&progress](std::uint64_t done, std::uint64_t total) {
        progress.StepTotal(total);
        progress.Advance(done);
    });
}

void TfrmView::LogLoaded()
{
    MakeTree();
}

void TfrmView::LoadDropped()
{
    prepared_.reset();
}

bool TfrmView::MakeTree()
{
    // The list has threaded the mails; a log without mails has told so.
    const mailcut& log = *entry_.Log;
    if (log.Mails.empty()) {
        prepared_.reset();
        return false;
    }
    if (!prepared_)
        PrepareLoaded(log, NoProgress());
    MailTreeModel::Nodes nodes = std::move(*prepared_);
    prepared_.reset();
    Pane->ClearText();
    Pane->LoadTree(std::move(nodes));
    return true;
}

bool TfrmView::Serch(const std::optional<std::string>& word, int mode)
{
    if (!LoadLog())
        return false;
    if (!logs_.SearchLog(entry_, word, mode))
        return false;
    ShowSearchWords();
    return true;
}

void TfrmView::ShowSearchWords()
{
    Pane->SetWords(entry_.Words.Entries());
}

void TfrmView::TreeViewClick()
{
    const int node = Pane->SelectedNode();
    if (node < 0)
        return;
    Pane->ShowMail(*Pane->Model->Mail(node), entry_);
}

void TfrmView::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmView::FormShow()
{
    // Every viewer first appears as an icon; the file list restores it.
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TfrmView::closeEvent(QCloseEvent* event)
{
    // The close box only minimises; a file is closed by the close command.
    event->ignore();
    showMinimized();
}

void TfrmView::WindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    // Activation is becoming the active window while not minimised: either
    // activated while shown, or restored while active. The activation that
    // comes with being added and first shown is none (the viewer is an icon
    // by then, or not yet shown).
    if (!shown_ || !(newState & Qt::WindowActive) || (newState & Qt::WindowMinimized))
        return;
    if ((oldState & Qt::WindowActive) && !(oldState & Qt::WindowMinimized))
        return;
    FormActivate();
}

void TfrmView::FormActivate()
{
    if (cancelled_)
        return;
    LoadLog();
}
