#include "app/fmain.h"

#include <optional>
#include <set>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "app/FileDropFilter.h"
#include "app/ToolGlyphs.h"
#include "app/ToolSeparator.h"
#include "forms/CheckListBox.h"
#include "forms/DesignFont.h"
#include "forms/MailAttachmentList.h"
#include "forms/MailHeaderView.h"
#include "forms/MailPane.h"
#include "forms/MailTextView.h"
#include "forms/MailTreeView.h"
#include "forms/fSerch.h"
#include "forms/fViewer.h"
#include "forms/WindowMenu.h"
#include "forms/ffile.h"
#include "platform/widgets/ExecutableDir.h"
#include "platform/widgets/FileNameText.h"
#include "platform/widgets/HelpFile.h"
#include "platform/widgets/HelpWindow.h"
#include "platform/widgets/LongWork.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenDialog.h"
#include "platform/widgets/ShellOpen.h"
#include "platform/widgets/Tag.h"
#include "platform/widgets/WaitCursor.h"
#include "platform/qt/Sjis.h"
#include "readers/LogType.h"
#include "settings/CWindowState.h"
#include "settings/CloseSteps.h"
#include "settings/ColumnWidths.h"
#include "settings/FontDialog.h"
#include "settings/FontSettings.h"
#include "settings/OpenFileList.h"
#include "settings/ReachableBounds.h"
#include "settings/SearchSettings.h"
#include "settings/SettingsFiles.h"

namespace {

// Tag 0 (new-search button, menu item) gives a new search, tag 1 an AND
// search, tag 2 an OR search.
SearchMode SearchModeOfTag(int tag)
{
    switch (tag) {
    case 1: return SearchMode::And;
    case 2: return SearchMode::Or;
    default: return SearchMode::New;
    }
}

}  // namespace

TTavix* Tavix = nullptr;

TTavix::TTavix(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tavix"));  // the component name its placement is stored under
    setWindowTitle(QStringLiteral("Tavix"));
    setGeometry(185, 286, 720, 379);  // wide enough for the tool bar with 表示どおり検索
    setFont(DesignFont());
    for (int i = 0; i < kToolGlyphCount; ++i)
        ImageList.push_back(ToolGlyph(i));
    // Every window of the program carries the thread-tree glyph.
    QApplication::setWindowIcon(QIcon(ImageList[7]));

    MdiArea = new QMdiArea;
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea);
    // The area has no scroll bars: a child pushed beyond its edges when the
    // window shrinks is moved back until its title bar can be reached.
    settings::KeepSubWindowsReachable(MdiArea);

    CreateToolBar();
    CreateMenus();
    new FileDropFilter(this, [this](const QStringList& paths) { OpenDroppedFiles(paths); });

    // Loads and searches run on a worker thread; what they change in the
    // open logs is done here, on this thread, while the worker waits.
    Logs.SetPublisher([](const std::function<void()>& change) { platform::RunOnUiThread(change); });
}

TTavix::~TTavix()
{
    // Viewers hold the logs the result window points into: they go first
    // only after the result window.
    delete SerchWindow;
    SerchWindow = nullptr;
    for (TfrmView* view : Window)
        delete view;
    Logs.CloseAll();
}

QToolButton* TTavix::AddToolButton(const char* name, int glyph, int tag, const QString& hint)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(ImageList[static_cast<std::size_t>(glyph)]));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(23, 22);
    button->setAutoRaise(true);  // flat
    button->setToolTip(hint);
    platform::SetTag(button, tag);
    ToolBar->addWidget(button);
    return button;
}

QWidget* TTavix::AddSeparator(const char* name, int width)
{
    auto* separator = new ToolSeparator(width);
    separator->setObjectName(QLatin1String(name));
    ToolBar->addWidget(separator);
    return separator;
}

void TTavix::CreateToolBar()
{
    ToolBar = new QToolBar;
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setIconSize(QSize(16, 16));
    ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar);
    ToolBar->setFixedHeight(33);  // after docking, which resets the limits

    ToolButtonOpen = AddToolButton("ToolButtonOpen", 0, 0, QStringLiteral("ﾌｧｲﾙを開く"));
    ToolButton2 = AddSeparator("ToolButton2", 8);
    ToolButton3 = AddSeparator("ToolButton3", 26);
    SerchEdit = new QLineEdit;
    SerchEdit->setObjectName(QStringLiteral("SerchEdit"));
    SerchEdit->setFixedWidth(121);
    ToolBar->addWidget(SerchEdit);
    ToolButtonNew = AddToolButton("ToolButtonNew", 5, 0, QStringLiteral("新規 検索"));
    ToolButtonAnd = AddToolButton("ToolButtonAnd", 4, 1, QStringLiteral("AND 検索"));
    ToolButtonOr = AddToolButton("ToolButtonOr", 3, 2, QStringLiteral("OR 検索"));
    SearchShownCheck = new QCheckBox(QStringLiteral("表示どおり検索"));
    SearchShownCheck->setObjectName(QStringLiteral("SearchShownCheck"));
    SearchShownCheck->setToolTip(
        QStringLiteral("表示されている件名・差出人・宛先・本文・添付ファイル名を、全角半角や大文字小文字を区別せずに検索します"));
    ToolBar->addWidget(SearchShownCheck);
    ToolButton1 = AddSeparator("ToolButton1", 21);
    ToolButtonHelp = AddToolButton("ToolButtonHelp", 6, 0, QStringLiteral("ﾍﾙﾌﾟ"));
    ToolButton4 = AddSeparator("ToolButton4", 22);
    Infomation = new QLabel(QStringLiteral("Infomation"));
    Infomation->setObjectName(QStringLiteral("Infomation"));
    Infomation->setFixedSize(208, 22);
    Infomation->setAlignment(Qt::AlignCenter);
    Infomation->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont infoFont(QStringLiteral("ＭＳ Ｐゴシック"));
    infoFont.setPointSize(9);
    Infomation->setFont(infoFont);
    ToolBar->addWidget(Infomation);

    connect(ToolButtonOpen, &QToolButton::clicked, this, [this] { menuFileOpenClick(ToolButtonOpen); });
    connect(ToolButtonHelp, &QToolButton::clicked, this, &TTavix::ToolButtonHelpClick);
    connect(ToolButtonNew, &QToolButton::clicked, this, [this] { RunSearch(SearchMode::New); });
    connect(ToolButtonAnd, &QToolButton::clicked, this, [this] { RunSearch(SearchMode::And); });
    connect(ToolButtonOr, &QToolButton::clicked, this, [this] { RunSearch(SearchMode::Or); });
    connect(SearchShownCheck, &QCheckBox::clicked, this, &TTavix::SetShownSearch);
}

void TTavix::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    auto tagged = [](QAction* action, const char* name, int tag) {
        action->setObjectName(QLatin1String(name));
        platform::SetTag(action, tag);
        return action;
    };

    menuFile = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuFileOpen = tagged(menuFile->addAction(QStringLiteral("ﾌｧｲﾙを開く(&O)")), "menuFileOpen", 0);
    menuFileClose = tagged(menuFile->addAction(QStringLiteral("ﾌｧｲﾙを閉じる(&C)")), "menuFileClose", 0);

    menuSerch = tagged(bar->addAction(QStringLiteral("検索(&S)")), "menuSerch", 0);

    menuView = bar->addMenu(QStringLiteral("表示(&V)"));
    menuView->setObjectName(QStringLiteral("menuView"));
    menuViewSource = menuView->addAction(QStringLiteral("ソースを表示(&U)"));
    menuViewSource->setObjectName(QStringLiteral("menuViewSource"));
    menuViewSource->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    menuViewStoredBody = menuView->addAction(QStringLiteral("保存された本文を表示(&B)"));
    menuViewStoredBody->setObjectName(QStringLiteral("menuViewStoredBody"));
    menuViewStoredBody->setCheckable(true);
    connect(menuViewSource, &QAction::triggered, this, [this] {
        if (MailPane* pane = ActivePane())
            pane->ShowSource();
    });
    connect(menuViewStoredBody, &QAction::toggled, this, &TTavix::SetStoredBody);
    // The search menu is one item of the menu bar, so the rule's toggle
    // stands here, beside the other choice of what the panes show.
    menuView->addSeparator();
    menuViewShownSearch = menuView->addAction(QStringLiteral("表示どおり検索(&S)"));
    menuViewShownSearch->setObjectName(QStringLiteral("menuViewShownSearch"));
    menuViewShownSearch->setCheckable(true);
    connect(menuViewShownSearch, &QAction::triggered, this, &TTavix::SetShownSearch);

    menuExport = bar->addMenu(QStringLiteral("エクスポート(&E)"));
    menuExport->setObjectName(QStringLiteral("menuExport"));
    connect(menuExport, &QMenu::aboutToShow, this, &TTavix::FillExportMenu);

    menuConfig = bar->addMenu(QStringLiteral("設定(&C)"));
    menuConfig->setObjectName(QStringLiteral("menuConfig"));
    menuFont = menuConfig->addMenu(QStringLiteral("ﾌｫﾝﾄ(&F)"));
    menuFont->setObjectName(QStringLiteral("menuFont"));
    menuFontFile = tagged(menuFont->addAction(QStringLiteral("ﾌｧｲﾙ(&F)")), "menuFontFile", 0);
    menuFontThred = tagged(menuFont->addAction(QStringLiteral("ｽﾚｯﾄﾞ(&T)")), "menuFontThred", 1);
    menuFontView = tagged(menuFont->addAction(QStringLiteral("ﾋﾞｭ‐ﾜ(&V)")), "menuFontView", 2);

    menuWindow = new WindowMenu(MdiArea, this);
    bar->addMenu(menuWindow);

    menuHelp = bar->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    menuWeb = tagged(menuHelp->addAction(QStringLiteral("TAVIX(&C)")), "menuWeb", 0);

    connect(menuFileOpen, &QAction::triggered, this, [this] { menuFileOpenClick(menuFileOpen); });
    connect(menuFileClose, &QAction::triggered, this, [this] { menuFileCloseClick(menuFileClose); });
    connect(menuSerch, &QAction::triggered, this, [this] { RunSearch(SearchMode::New); });
    connect(menuWeb, &QAction::triggered, this, &TTavix::ToolButtonHelpClick);
    for (QAction* item : {menuFontFile, menuFontThred, menuFontView})
        connect(item, &QAction::triggered, this, [this, item] { menuFontClick(item); });
}

bool TTavix::AddFileName(const std::string& fileName)
{
    return AddFile(fileName) == session::OpenResult::Opened;
}

session::OpenResult TTavix::AddFile(const std::string& fileName, std::string* error)
{
    // A file of neither format is read to its end (a disk image dropped by
    // mistake: gigabytes): on the worker, with the dialog after half a second.
    session::OpenResult result = session::OpenResult::Cancelled;
    const platform::WorkEnd end =
        platform::RunLongWork(this, platform::FileNameText(fileName) + QStringLiteral("を読み込み中"),
                              [&](WorkProgress& progress) { result = Logs.Open(fileName, error, &progress); });
    if (end == platform::WorkEnd::Cancelled)
        return session::OpenResult::Cancelled;
    if (result != session::OpenResult::Opened)
        return result;
    auto* view = new TfrmView(Logs, Logs[Logs.Count() - 1]);
    MdiArea->addSubWindow(view);
    view->show();
    frmFile->AddLine(platform::FileNameText(fileName));
    SetFonts();
    SetStoredBody();
    FollowColumnDrags(view->Pane->TreeView);
    SetColumnWidths();
    return result;
}

void TTavix::CloseFile(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Logs.Count())
        return;
    // The result window lets go of every mail before a log goes: whatever
    // box or event loop comes before its refill, it never paints a mail of
    // a destroyed log.
    if (SerchWindow)
        SerchWindow->ForgetMails();
    const auto i = static_cast<std::size_t>(index);
    delete Window[i];
    Logs.Close(i);
    frmFile->DeleteLine(index);
    Infomation->setText(QStringLiteral("Message ") + QString::number(Logs.MailCount()));
    if (SerchWindow)
        ShowSerchResult();
}

void TTavix::menuFileOpenClick(QObject* /*Sender*/)
{
    const std::optional<QStringList> files = platform::RunOpenDialog(this);
    if (!files)
        return;
    OpenFiles(*files);
}

void TTavix::menuFileCloseClick(QObject* /*Sender*/)
{
    const int index = frmFile->CheckList->ItemIndex();
    if (index >= 0)
        CloseFile(index);
}

void TTavix::ToolButtonSerchClick(QObject* Sender)
{
    RunSearch(SearchModeOfTag(platform::Tag(Sender)));
}

SearchRule TTavix::CurrentSearchRule() const
{
    return SearchShownCheck->isChecked() ? SearchRule::Shown : SearchRule::Bytes;
}

void TTavix::SetShownSearch(bool shown)
{
    SearchShownCheck->setChecked(shown);
    menuViewShownSearch->setChecked(shown);
    settings::SaveShownSearch(settings::SettingsFileName(), shown);
}

void TTavix::RunSearch(SearchMode mode)
{
    const SearchRule rule = CurrentSearchRule();
    const QString typed = SerchEdit->text();
    if (typed.isEmpty() || (rule == SearchRule::Shown && session::ShownWordIsEmpty(typed.toStdString()))) {
        platform::ShowMessageBox(QStringLiteral("検索する単語が入力されていません"));
        return;
    }
    platform::WaitCursor wait;
    session::SearchQuery query{mode, rule, typed.toStdString(), std::nullopt};
    // The byte rule's word as code page 932 bytes; nullopt when it holds a
    // character that code page cannot hold, and then it occurs in no mail.
    if (rule == SearchRule::Bytes)
        query.bytes = platform::EncodeSearchWord(typed);
    // A cancelled search leaves the hits, the result window and the word
    // in the search box as they were.
    const platform::WorkEnd end = platform::RunLongWork(
        this, QStringLiteral("検索中: ") + typed,
        [this, &query](WorkProgress& progress) { Logs.Search(query, &progress); });
    if (end == platform::WorkEnd::Cancelled)
        return;
    SerchWords.Add(mode, rule == SearchRule::Shown ? std::optional<std::string>(query.text) : query.bytes, rule);
    for (TfrmView* view : Window)
        view->ShowSearchWords();
    SerchEdit->clear();
    ShowSerchResult();
}

void TTavix::ShowSerchResult()
{
    if (!SerchWindow) {
        SerchWindow = new TfrmSerch;
        MdiArea->addSubWindow(SerchWindow);
        SerchWindow->show();
        SetFonts();
        SetStoredBody();
        FollowColumnDrags(SerchWindow->Pane->TreeView);
        SetColumnWidths();
    }
    const session::HitList hits = Logs.Hits();
    Infomation->setText(QString::number(hits.Threads) + QStringLiteral(" Group HIT"));
    SerchWindow->ShowHits(hits, SerchWords.Entries());
    SerchWindow->show();
    if (SerchWindow->isMinimized())
        SerchWindow->showNormal();
    SerchWindow->raise();
    MdiArea->setActiveSubWindow(SerchWindow);
}

void TTavix::ToolButtonHelpClick()
{
    const QString page = platform::HelpFilePath();
    if (platform::ShellOpen(page))
        return;
    // No program of the system opens the page (no browser): it shows in a
    // window of our own, so help always appears.
    if (!helpWindow_)
        helpWindow_ = new platform::HelpWindow(page, this);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void TTavix::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TTavix::FormShow()
{
    // Runs once, at the first show: the stored placement of the main window
    // and the file list, then the logs that were open at the last close.
    // Reopened logs are read only when first activated or searched; a path
    // that is refused (gone, already open, no log) is skipped silently.
    IniFileName = settings::OpenFileListName();
    CWindowState(settings::SettingsFileName()).LoadForms(this, MdiArea);
    ColumnWidths = settings::LoadColumnWidths(settings::SettingsFileName());
    const bool shown = settings::LoadShownSearch(settings::SettingsFileName());
    SearchShownCheck->setChecked(shown);
    menuViewShownSearch->setChecked(shown);
    for (const std::string& path : settings::ReadFileNames(IniFileName))
        AddFileName(path);
}

void TTavix::closeEvent(QCloseEvent* event)
{
    if (platform::LongWorkRunning()) {
        // The work stops first; the program closes once it has.
        event->ignore();
        platform::CancelLongWork();
        if (!closeAfterWork_) {
            closeAfterWork_ = true;
            platform::AfterLongWork(this, [this] {
                closeAfterWork_ = false;
                close();
            });
        }
        return;
    }
    FormClose();
    event->accept();
}

void TTavix::FormClose()
{
    // A settings file that cannot be written must not keep the program
    // open: the first error is shown once and the remaining steps still run.
    settings::CloseSteps steps([](const std::string& text) {
        platform::ShowMessageBox(QString::fromUtf8(text.c_str()));
    });
    steps.Run([this] {
        std::vector<std::string> paths;
        paths.reserve(Window.size());
        for (const TfrmView* view : Window)
            paths.push_back(view->GetFileName());
        settings::WriteFileNames(IniFileName.empty() ? settings::OpenFileListName() : IniFileName, paths);
    });
    steps.Run([this] {
        // The result window stays (its placement is written below) but
        // holds no mail of the logs that go now.
        if (SerchWindow)
            SerchWindow->ForgetMails();
        for (TfrmView* view : Window)
            delete view;
        Logs.CloseAll();
    });
    steps.Run([this] {
        CWindowState state(settings::SettingsFileName());
        state.Clear();
        state.SaveForms(this, MdiArea);
    });
    steps.Run([this] { settings::SaveColumnWidths(settings::SettingsFileName(), ColumnWidths); });
    steps.Run([this] {
        delete SerchWindow;
        SerchWindow = nullptr;
    });
}

void TTavix::SetFonts()
{
    std::vector<settings::FontTarget> targets;
    if (SerchWindow) {
        targets.push_back({settings::FontKind::Text, SerchWindow->RichEdit});
        targets.push_back({settings::FontKind::Text, SerchWindow->Pane->Header});
        targets.push_back({settings::FontKind::Text, SerchWindow->Pane->Attachments});
        targets.push_back({settings::FontKind::Tree, SerchWindow->TreeView});
    }
    if (frmFile)
        targets.push_back({settings::FontKind::FileList, frmFile->CheckList});
    for (TfrmView* view : Window) {
        targets.push_back({settings::FontKind::Text, view->RichEdit});
        targets.push_back({settings::FontKind::Text, view->Pane->Header});
        targets.push_back({settings::FontKind::Text, view->Pane->Attachments});
        targets.push_back({settings::FontKind::Tree, view->TreeView});
    }
    settings::SetFonts(settings::SettingsFileName(), targets);
}

void TTavix::SetStoredBody()
{
    const bool stored = menuViewStoredBody->isChecked();
    if (SerchWindow)
        SerchWindow->Pane->SetStoredBody(stored);
    for (TfrmView* view : Window)
        view->Pane->SetStoredBody(stored);
}

MailPane* TTavix::ActivePane() const
{
    QMdiSubWindow* active = MdiArea->activeSubWindow();
    if (auto* view = qobject_cast<TfrmView*>(active))
        return view->Pane;
    if (auto* result = qobject_cast<TfrmSerch*>(active))
        return result->Pane;
    return nullptr;
}

void TTavix::SetColumnWidths()
{
    if (SerchWindow)
        SerchWindow->Pane->TreeView->SetColumnWidths(ColumnWidths);
    for (TfrmView* view : Window)
        view->Pane->TreeView->SetColumnWidths(ColumnWidths);
}

void TTavix::FollowColumnDrags(MailTreeView* tree)
{
    connect(tree, &MailTreeView::ColumnsDragged, this, [this, tree] {
        ColumnWidths = tree->ColumnWidths();
        SetColumnWidths();
    });
}

void TTavix::menuFontClick(QObject* Sender)
{
    // A settings file that cannot be written ends the command with its
    // error (shown by the application's error display); no window changes.
    settings::RunFontCommand(settings::SettingsFileName(), platform::Tag(Sender),
                             settings::FontDialogFor(this), [this] { SetFonts(); });
}

void TTavix::FillExportMenu()
{
    menuExport->clear();
    for (QMenu* sub : menuExport->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete sub;
    if (MailPane* pane = ActivePane())
        pane->FillExportMenu(menuExport);
    else
        menuExport->addAction(QStringLiteral("ビューアか検索結果を選んでください"))->setEnabled(false);
}
