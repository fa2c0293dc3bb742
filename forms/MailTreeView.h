#pragma once
// A tree view that reports every click in it, on a node or beside one (the
// selection is already updated when it reports).
#include <QMouseEvent>
#include <QTreeView>

class MailTreeView : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

signals:
    void ClickedAnywhere();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTreeView::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            emit ClickedAnywhere();
    }
};
