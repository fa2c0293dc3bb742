/*
 * Builds the window menu over a multiple-document area. Three fixed actions go straight to the
 * area, then a separator. The window items follow, and ListWindows deletes and remakes them before
 * every showing and once at construction. ArrangeIconsOf does the icon-arrange work: it places
 * minimised sub-windows in rows starting from the bottom-left corner.
 */
#include "forms/WindowMenu.h"

#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "forms/BringUp.h"

WindowMenu::WindowMenu(QMdiArea* area, QWidget* parent)
    : QMenu(QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"), parent), area_(area)
{
    setObjectName(QStringLiteral("menuWindow"));
    Cascade = addAction(QStringLiteral("重ねて表示"));
    Cascade->setObjectName(QStringLiteral("menuWindowCascade"));
    Tile = addAction(QStringLiteral("並べて表示"));
    Tile->setObjectName(QStringLiteral("menuWindowTile"));
    ArrangeIcons = addAction(QStringLiteral("アイコンの整列"));
    ArrangeIcons->setObjectName(QStringLiteral("menuWindowArrange"));
    listSeparator_ = addSeparator();

    connect(Cascade, &QAction::triggered, area_, &QMdiArea::cascadeSubWindows);
    connect(Tile, &QAction::triggered, area_, &QMdiArea::tileSubWindows);
    connect(ArrangeIcons, &QAction::triggered, area_, [this] { ArrangeIconsOf(area_); });
    connect(this, &QMenu::aboutToShow, this, &WindowMenu::ListWindows);
    ListWindows();
}

void WindowMenu::ListWindows()
{
    // Only the items from the last listing go, and the fixed actions and separator stay, so new
    // items land after the separator.
    qDeleteAll(windowItems_);
    windowItems_.clear();
    QMdiSubWindow* active = area_->activeSubWindow();
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isHidden())
            continue;
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QLatin1String("&&"));  // no mnemonic from the title
        QAction* item = addAction(title);
        item->setCheckable(true);
        item->setChecked(sub == active);
        // A window closed while the menu is open turns the pointer null, and its item then does
        // nothing.
        connect(item, &QAction::triggered, this, [window = QPointer<QMdiSubWindow>(sub)] {
            if (window)
                BringUp(window);
        });
        windowItems_.append(item);
    }
    // With no window listed, the separator is hidden so the menu does not end in a line.
    listSeparator_->setVisible(!windowItems_.isEmpty());
}

void ArrangeIconsOf(QMdiArea* area)
{
    const QRect bounds = area->viewport()->rect();
    int x = bounds.left();
    // bottom is one past the last pixel row, so a window of height h is placed at bottom - h.
    int bottom = bounds.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized() || sub->isHidden())
            continue;
        const QSize size = sub->size();
        // Viewport 300 wide with icons 160 wide: the second icon would reach 320, so it wraps. The
        // first icon of a row is placed even when it is wider than the area.
        if (x > bounds.left() && x + size.width() > bounds.right() + 1) {
            x = bounds.left();
            // The next row sits above the tallest icon of the row just finished.
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}
