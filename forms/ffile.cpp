#include "forms/ffile.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "forms/CheckListBox.h"
#include "forms/DesignFont.h"
#include "forms/fViewer.h"
#include "platform/widgets/NormalBounds.h"

TfrmFile* frmFile = nullptr;

TfrmFile::TfrmFile(const std::vector<TfrmView*>& window, QWidget* parent)
    : QMdiSubWindow(parent), window_(window)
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
    platform::TrackNormalBounds(this);  // its stored placement when minimised
}

void TfrmFile::AddLine(const QString& text)
{
    auto* line = new QListWidgetItem(text);
    line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    line->setCheckState(Qt::Unchecked);
    CheckList->addItem(line);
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
    if (i < 0 || static_cast<std::size_t>(i) >= window_.size())
        return;
    TfrmView* view = window_[static_cast<std::size_t>(i)];
    view->showNormal();
    view->raise();
    if (QMdiArea* area = view->mdiArea())
        area->setActiveSubWindow(view);
}

void TfrmFile::closeEvent(QCloseEvent* event)
{
    // Its close box only minimises it; it lives as long as the program.
    event->ignore();
    showMinimized();
}
