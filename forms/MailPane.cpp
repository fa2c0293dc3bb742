/*
 * Builds the mail view used by viewers and the search window, and routes user actions through it.
 * The tree's clicks and key moves are forwarded as TreeClicked, and the holder then calls
 * ShowMail. ShowMail reads the mail back through the message layer, fills the header, the
 * attachment list and the text, and keeps mail_, log_ and the parsed shown_ for later use by
 * ShowSource, SaveAttachment, printing and copying. ClearText drops all three. Export gathers
 * mails from the model through LogOfNode, which the holding window must set before any export does
 * anything.
 */
#include "forms/MailPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "forms/DesignFont.h"
#include "forms/MailAttachmentList.h"
#include "forms/MailExportRun.h"
#include "forms/MailPrint.h"
#include "forms/MailHeaderView.h"
#include "forms/MailSourceWindow.h"
#include "forms/MailTextView.h"
#include "forms/MailTreeModel.h"
#include "forms/MailTreeView.h"
#include "message/MimeMail.h"
#include "message/SafeFileName.h"
#include "platform/core/AtomicFile.h"
#include "platform/qt/PathText.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/SaveDialog.h"
#include "readers/LogType.h"

// The model, actions and widgets are parented to the pane, directly or through layouts and the
// splitter, so the pane owns them.
MailPane::MailPane(int treeHeight, int splitterHeight, QWidget* parent) : QWidget(parent)
{
    Model = new MailTreeModel(this);

    auto* tree = new MailTreeView(19);  // child indent 19 pixels
    // Both tree signals are forwarded straight as the pane's TreeClicked signal.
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
    Attachments = new MailAttachmentList;
    Attachments->setObjectName(QStringLiteral("Attachments"));
    Attachments->setFont(DesignFont());
    connect(Attachments, &MailAttachmentList::SaveRequested, this, &MailPane::SaveAttachment);
    mailLayout->addWidget(Header);
    mailLayout->addWidget(Attachments);
    mailLayout->addWidget(RichEdit, 1);

    Splitter = new QSplitter(Qt::Vertical);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    Splitter->setHandleWidth(splitterHeight);
    Splitter->addWidget(TreeView);
    Splitter->addWidget(mail);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    // The mail part starts at twice the tree height (200 gives 200 and 400) and takes all later
    // growth through its stretch factor.
    Splitter->setSizes({treeHeight, treeHeight * 2});

    FindNextAction = new QAction(this);
    FindNextAction->setShortcut(Qt::Key_F3);
    // WidgetWithChildrenShortcut lets F3 fire with the focus in any child of the pane, but not
    // elsewhere in the window.
    FindNextAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(FindNextAction, &QAction::triggered, RichEdit, &MailTextView::FindNext);
    addAction(FindNextAction);
    FindPreviousAction = new QAction(this);
    FindPreviousAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    FindPreviousAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(FindPreviousAction, &QAction::triggered, RichEdit, &MailTextView::FindPrevious);
    addAction(FindPreviousAction);

    SourceAction = new QAction(QStringLiteral("ソースを表示(&U)"), this);
    connect(SourceAction, &QAction::triggered, this, &MailPane::ShowSource);
    addAction(SourceAction);

    CopyMailAction = new QAction(QStringLiteral("コピー (メール全体)(&M)"), this);
    connect(CopyMailAction, &QAction::triggered, this, &MailPane::CopyWholeMail);
    // Attached to both views; the header's context menu appends its widget's actions, so the
    // action appears there.
    RichEdit->addAction(CopyMailAction);
    Header->addAction(CopyMailAction);

    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew on each request, so its enabled entries follow the current selection
    // and the shown mail.
    connect(TreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        FillExportMenu(&menu);
        menu.exec(TreeView->viewport()->mapToGlobal(at));
    });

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
    // Its destructor re-enables updates and shows the tree, so the tree comes back even if
    // SetNodes throws.
    struct ShowAgain {
        QTreeView* tree;
        ~ShowAgain()
        {
            tree->setUpdatesEnabled(true);
            tree->setVisible(true);
        }
    };
    // The tree stays hidden with updates off while the model is replaced, so it does not repaint
    // during the replacement.
    TreeView->setVisible(false);
    TreeView->setUpdatesEnabled(false);
    const ShowAgain showAgain{TreeView};  // also when the list cannot be shown
    Model->SetNodes(std::move(nodes));    // every thread expanded
}

int MailPane::SelectedNode() const
{
    // Only the first selected index counts; the model maps it to an absolute node index.
    const QModelIndexList selected = TreeView->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    return Model->NodeIndex(selected.first());
}

void MailPane::ShowMail(const MailLoginfo& mail, const session::OpenLog& log)
{
    // The pointers are kept for later re-display and reads, so the log and the mail must stay
    // alive until ClearText.
    mail_ = &mail;
    log_ = &log;
    const bool becky = log.Type == becky_log_type;
    // A log without loaded contents passes an empty stamp.
    const LogStamp stamp = log.Log ? log.Log->Stamp : LogStamp{};
    const message::MailShowing shown = message::ShowMail(log.Path, stamp, mail, becky);
    Header->ShowMail(shown.mail);
    Attachments->SetAttachments(shown.mail.attachments);
    shown_ = shown.mail;
    // With the stored body, the text view gets the raw body bytes and shown_'s text is replaced by
    // the stored-field text. Shown, printing and copying then follow what the pane shows.
    if (storedBody_) {
        RichEdit->SetBytes(std::string(mail.Body));
        shown_->text = message::FromStoredFields(mail).text;
    } else {
        RichEdit->SetText(shown.mail.text);
    }
    TellSourceProblem(shown);
}

void MailPane::TellSourceProblem(const message::MailShowing& shown)
{
    // The user is told at most once per log, because SourceChangeTold is set before the box; an Ok
    // status or no log shows nothing.
    if (shown.status == message::StoredStatus::Ok || !log_ || log_->SourceChangeTold)
        return;
    log_->SourceChangeTold = true;
    const QString path = platform::PathText(log_->Path);
    if (shown.status == message::StoredStatus::Changed)
        platform::ShowMessageBox(
            QStringLiteral("ファイルが読み込んだ後に変更されています。読み込んだときの内容を表示します。\n%1").arg(path));
    else
        platform::ShowMessageBox(QStringLiteral("ファイルを読めません。読み込んだときの内容を表示します。\n%1\n%2")
                                     .arg(path, QString::fromLocal8Bit(shown.error.c_str())));
}

void MailPane::SetStoredBody(bool stored)
{
    if (stored == storedBody_)
        return;
    storedBody_ = stored;
    // The mail is shown again only when one is shown; otherwise the flag waits for the next
    // ShowMail.
    if (mail_ && log_)
        ShowMail(*mail_, *log_);
}

std::optional<std::string> MailPane::StoredBytes()
{
    if (!mail_ || !log_ || !log_->Log)
        return std::nullopt;
    // Re-reads the mail's byte range from the file and checks it against the stamp taken at load,
    // so a changed or unreadable file gives a status instead of bytes.
    message::StoredMail stored = message::ReadStoredMail(log_->Path, log_->Log->Stamp, mail_->RangeStart,
                                                         mail_->RangeEnd, log_->Type == becky_log_type);
    if (stored.status != message::StoredStatus::Ok) {
        const QString path = platform::PathText(log_->Path);
        if (stored.status == message::StoredStatus::Changed)
            platform::ShowMessageBox(QStringLiteral("ファイルが読み込んだ後に変更されています。\n%1").arg(path));
        else
            platform::ShowMessageBox(QStringLiteral("ファイルを読めません。\n%1\n%2")
                                         .arg(path, QString::fromLocal8Bit(stored.error.c_str())));
        return std::nullopt;
    }
    return std::move(stored.bytes);
}

void MailPane::ShowSource()
{
    std::optional<std::string> bytes = StoredBytes();
    if (!bytes)
        return;
    // The source window gets this pane as its parent, so it is deleted with the pane; its title is
    // the shown subject.
    auto* window = new MailSourceWindow(Header->Subject(), std::move(*bytes), RichEdit->font(), this);
    window->show();
    window->raise();
    window->activateWindow();
}

void MailPane::SaveAttachment(int index)
{
    // Attachments are read only from logs of becky_log_type; a negative index or no shown mail
    // does nothing.
    if (index < 0 || !log_ || log_->Type != becky_log_type)
        return;
    const std::optional<std::string> bytes = StoredBytes();
    if (!bytes)
        return;
    // The stored bytes are parsed again, and the index is checked against this parse's attachment
    // list as well as by AttachmentContent.
    const std::string_view mail = message::WithoutTerminator(*bytes, true);
    const message::ShownMail shown = message::ReadMimeMail(mail);
    const std::optional<std::string> content = message::AttachmentContent(mail, static_cast<std::size_t>(index));
    if (!content || static_cast<std::size_t>(index) >= shown.attachments.size())
        return;
    const std::string proposed = message::SafeFileName(shown.attachments[static_cast<std::size_t>(index)].fileName);
    const std::optional<QString> path =
        platform::RunSaveDialog(this, QStringLiteral("名前を付けて保存"), QString::fromStdString(proposed));
    if (!path)
        return;
    // ReplaceFileContent returns error text only on failure; a success shows nothing.
    if (const std::optional<std::string> error = platform::ReplaceFileContent(platform::CorePath(*path), *content))
        platform::ShowMessageBox(QStringLiteral("保存できませんでした。\n%1\n%2")
                                     .arg(*path, QString::fromLocal8Bit(error->c_str())));
}

void MailPane::SetWords(const std::vector<std::string>& words)
{
    RichEdit->SetWords(words);
    // The plain-string words go to the header as byte-rule words, matching how the text view takes
    // them.
    std::vector<SearchWord> bytes;
    for (const std::string& word : words)
        bytes.push_back({word, SearchRule::Bytes});
    Header->SetWords(bytes);
}

void MailPane::SetWords(const std::vector<SearchWord>& words)
{
    RichEdit->SetWords(words);
    Header->SetWords(words);
}

void MailPane::ClearText()
{
    // The mail and log are forgotten first, so a later SetStoredBody, ShowSource or SaveAttachment
    // does nothing.
    mail_ = nullptr;
    log_ = nullptr;
    shown_.reset();
    Header->Clear();
    Attachments->SetAttachments({});
    RichEdit->Clear();
}

void MailPane::GatherExport(ExportScope scope, mailexport::ExportList& list) const
{
    // Without LogOfNode nothing is gathered.
    if (!LogOfNode)
        return;
    const int count = Model->NodeCount();
    const int selected = SelectedNode();
    const MailLoginfo* mail = selected >= 0 ? Model->Mail(selected) : nullptr;
    // With no selection, Log scope uses node 0's log; an empty tree leaves log null, and nothing
    // is gathered for it.
    const session::OpenLog* log = selected >= 0 ? LogOfNode(selected) : (count > 0 ? LogOfNode(0) : nullptr);
    switch (scope) {
    case ExportScope::Mail:
        if (mail && log)
            list.Add(*log, *mail);
        break;
    case ExportScope::Thread:
        if (!mail || !log)
            break;
        // Thread scope keeps the nodes with the selected mail's ThreadNo and the same log, so
        // equal thread numbers from other logs are left out. For example, with ThreadNo 7 in logs
        // A and B and the selection in A, only A's mails are added.
        for (int node = 0; node < count; ++node) {
            const MailLoginfo* other = Model->Mail(node);
            if (other->ThreadNo == mail->ThreadNo && LogOfNode(node) == log)
                list.Add(*log, *other);
        }
        break;
    case ExportScope::Window:
        // Nodes whose LogOfNode returns null are skipped.
        for (int node = 0; node < count; ++node)
            if (const session::OpenLog* of = LogOfNode(node))
                list.Add(*of, *Model->Mail(node));
        break;
    case ExportScope::Log:
        if (log)
            list.AddLog(*log);
        break;
    }
}

void MailPane::ExportMails(ExportScope scope, mailexport::Format format)
{
    mailexport::ExportList list;
    // An empty list makes RunExportCommand return without a dialog.
    GatherExport(scope, list);
    mailexport::RunExportCommand(this, list, format);
}

void MailPane::FillExportMenu(QMenu* menu)
{
    const bool selected = SelectedNode() >= 0;
    const bool any = Model->NodeCount() > 0;
    struct Scope {
        ExportScope scope;
        QString title;
        bool enabled;
    };
    std::vector<Scope> scopes = {{ExportScope::Mail, QStringLiteral("選択したメール(&M)"), selected},
                                 {ExportScope::Thread, QStringLiteral("選択したメールのスレッド(&T)"), selected}};
    // The search window adds every hit and the selected mail's log; a viewer offers its whole log,
    // enabled once the tree has any node.
    if (ListsHits) {
        scopes.push_back({ExportScope::Window, QStringLiteral("検索結果のすべてのメール(&R)"), any});
        scopes.push_back({ExportScope::Log, QStringLiteral("選択したメールのログ全体(&L)"), selected});
    } else {
        scopes.push_back({ExportScope::Log, QStringLiteral("ログ全体(&L)"), any});
    }
    for (const Scope& s : scopes) {
        QMenu* sub = menu->addMenu(s.title);
        sub->setEnabled(s.enabled);
        // Copied so that each lambda holds its own scope value.
        const ExportScope scope = s.scope;
        sub->addAction(QStringLiteral(".emlファイル(&E)..."), this,
                       [this, scope] { ExportMails(scope, mailexport::Format::Eml); });
        sub->addAction(QStringLiteral("mboxファイル(&X)..."), this,
                       [this, scope] { ExportMails(scope, mailexport::Format::Mbox); });
        sub->addAction(QStringLiteral("CSV一覧(&C)..."), this,
                       [this, scope] { ExportMails(scope, mailexport::Format::Csv); });
    }
    menu->addSeparator();
    // Printing and saving as PDF need a shown mail.
    menu->addAction(QStringLiteral("印刷(&P)..."), this, &MailPane::PrintMail)->setEnabled(shown_.has_value());
    menu->addAction(QStringLiteral("PDFに保存(&D)..."), this, &MailPane::SaveMailPdf)->setEnabled(shown_.has_value());
}

void MailPane::PrintMail()
{
    if (shown_)
        mailprint::PrintMail(this, *shown_);
}

void MailPane::SaveMailPdf()
{
    if (shown_)
        mailprint::SaveMailPdf(this, *shown_);
}

void MailPane::CopyWholeMail()
{
    // Nothing is copied while no mail is shown.
    if (shown_)
        QApplication::clipboard()->setText(QString::fromStdString(message::ShownMailText(*shown_)));
}
