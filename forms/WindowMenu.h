#pragma once
// The main window's window menu, as multiple-document programs have it:
// cascade, tile, arrange the icons (minimised windows), then one item per
// open child window (its title, ticked for the active one) that brings that
// window up. The list is made afresh each time the menu opens.
#include <QList>
#include <QMenu>

class QAction;
class QMdiArea;

class WindowMenu : public QMenu {
    Q_OBJECT
public:
    WindowMenu(QMdiArea* area, QWidget* parent = nullptr);

    QAction* Cascade;
    QAction* Tile;
    QAction* ArrangeIcons;

    // The items of the child windows as last listed.
    const QList<QAction*>& WindowItems() const { return windowItems_; }

private:
    void ListWindows();

    QMdiArea* area_;
    QAction* listSeparator_;
    QList<QAction*> windowItems_;
};

// Lines the minimised sub-windows of area up along its bottom edge, left to
// right in creation order, a new row above when one is full.
void ArrangeIconsOf(QMdiArea* area);
