#include "forms/ffile.h"

#include <QCloseEvent>

#include "forms/BringUp.h"
#include "forms/CheckListBox.h"
#include "forms/DesignFont.h"
#include "forms/fViewer.h"
#include "platform/widgets/NormalBounds.h"

TfrmFile* frmFile = nullptr;

TfrmFile::TfrmFile(session::OpenLogs& logs, QWidget* parent) : QMdiSubWindow(parent), logs_(logs)
{
    setObjectName(QStringLiteral("frmFile"));  // component name of the stored placement
    setWindowTitle(QStringLiteral("ﾌｧｲﾙ"));
    setFont(DesignFont());
    CheckList = new CheckListBox;
    CheckList->setObjectName(QStringLiteral("CheckList"));
    CheckList->setSelectionMode(QAbstractItemView::SingleSelection);
    CheckList->setUniformItemSizes(true);
    CheckList->setFont(DesignFont());
    setWidget(CheckList);
    connect(CheckList, &CheckListBox::DoubleClicked, this, &TfrmFile::CheckListDblClick);
    connect(CheckList, &QListWidget::itemChanged, this, &TfrmFile::LineChanged);
    platform::TrackNormalBounds(this);  // its stored placement when minimised
}

void TfrmFile::AddLine(const QString& text)
{
    auto* line = new QListWidgetItem(text);
    line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    const bool ticked = !logs_.Empty() && logs_[logs_.Count() - 1].Ticked;
    line->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    CheckList->addItem(line);
}

void TfrmFile::LineChanged(QListWidgetItem* line)
{
    const int i = CheckList->row(line);
    if (i >= 0 && static_cast<std::size_t>(i) < logs_.Count())
        logs_.Tick(static_cast<std::size_t>(i), line->checkState() == Qt::Checked);
}

void TfrmFile::DeleteLine(int i)
{
    delete CheckList->takeItem(i);
    // No line stays selected after a delete (the list would otherwise hand
    // the selection to the next line, and the close command would close a
    // log the user never chose).
    CheckList->clearSelection();
    CheckList->setCurrentItem(nullptr);
}

void TfrmFile::CheckListDblClick()
{
    const int i = CheckList->ItemIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= logs_.Count())
        return;
    auto* view = static_cast<TfrmView*>(logs_[static_cast<std::size_t>(i)].View);
    if (!view)
        return;
    BringUp(view);
}

void TfrmFile::closeEvent(QCloseEvent* event)
{
    // Its close box only minimises it; it lives as long as the program.
    event->ignore();
    showMinimized();
}
