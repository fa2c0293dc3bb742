#pragma once
// A list of lines with tick boxes that reports a double-click anywhere in
// it, on a line or beside the lines.
#include <QListWidget>
#include <QMouseEvent>

class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

    // Line of the selected entry, -1 when none is selected.
    int ItemIndex() const
    {
        const QList<QListWidgetItem*> selected = selectedItems();
        return selected.isEmpty() ? -1 : row(selected.first());
    }
    bool Checked(int i) const
    {
        const QListWidgetItem* line = item(i);
        return line && line->checkState() == Qt::Checked;
    }

signals:
    void DoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QListWidget::mouseDoubleClickEvent(event);
        emit DoubleClicked();
    }
};
