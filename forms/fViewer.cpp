#include "forms/fViewer.h"

#include <vector>

#include <QCloseEvent>
#include <QTreeView>

#include "forms/DesignFont.h"
#include "readers/LogFactory.h"
#include "forms/MailPane.h"
#include "forms/MailTreeModel.h"
#include "forms/MailTreeView.h"
#include "platform/widgets/FileNameText.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/NormalBounds.h"
#include "platform/widgets/WaitCursor.h"
#include "readers/LogType.h"

TfrmView::TfrmView(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("frmView"));  // component name of the stored placement
    setWindowTitle(QStringLiteral("Viewer"));
    setFont(DesignFont());
    Pane = new MailPane(137, 17);
    TreeView = Pane->TreeView;
    RichEdit = Pane->RichEdit;
    setWidget(Pane);
    connect(Pane, &MailPane::TreeClicked, this, &TfrmView::TreeViewClick);
    connect(this, &QMdiSubWindow::windowStateChanged, this, &TfrmView::WindowStateChanged);
    platform::TrackNormalBounds(this);
}

TfrmView::~TfrmView()
{
    // The base class still changes the window state while it is destroyed;
    // this part of the object is gone by then.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    // The tree lets go of the mails before the log goes with this object.
    Pane->Model->Clear();
}

void TfrmView::SetFileName(const std::string& path)
{
    logType_ = serch_log_type(path.c_str());
    FileName = path;
    setWindowTitle(platform::FileNameText(path));
    Log = CreateLog(logType_);
}

bool TfrmView::LoadLog()
{
    if (Loaded)
        return true;
    if (!Log)
        return false;
    platform::WaitCursor wait;
    try {
        if (!Log->Read(FileName)) {
            ForgetPartialLoad();
            return false;
        }
        MakeTree();
    } catch (...) {
        // Out of memory in Read or MakeThread: the mails read so far go,
        // so that the next try starts from an empty log instead of adding
        // a second copy; the error display still gets the exception.
        ForgetPartialLoad();
        throw;
    }
    Loaded = true;
    return true;
}

void TfrmView::ForgetPartialLoad()
{
    Pane->Model->Clear();
    Log = CreateLog(logType_);
}

bool TfrmView::MakeTree()
{
    if (Log->Mails.empty()) {
        platform::ShowMessageBox(QStringLiteral("データがありません"));
        return false;
    }
    Log->MakeThread();
    std::vector<const MailLoginfo*> mails;
    mails.reserve(Log->Mails.size());
    for (const MailLoginfo& mail : Log->Mails)
        mails.push_back(&mail);
    Pane->ClearText();
    Pane->LoadTree(std::move(mails));
    return true;
}

bool TfrmView::Serch(char* word, int mode)
{
    if (!Loaded && !LoadLog())
        return false;
    Words.Add(mode, std::string(word));
    Pane->SetWords(Words.Words());
    Log->Serch(word, mode);
    return true;
}

bool TfrmView::SerchNothing(int mode)
{
    if (!Loaded && !LoadLog())
        return false;
    if (mode == SerchNew || mode == SerchAnd)
        Log->Hits.clear();
    Words.Add(mode, std::nullopt);
    Pane->SetWords(Words.Words());
    return true;
}

void TfrmView::TreeViewClick()
{
    const int node = Pane->SelectedNode();
    if (node < 0)
        return;
    Pane->ShowMail(*Pane->Model->Mail(node));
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
    LoadLog();
}
