#include "forms/MailTreeDelegate.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "forms/MailTreeModel.h"

MailTreeDelegate::MailTreeDelegate(int indent, QObject* parent) : QStyledItemDelegate(parent), indent_(indent) {}

int MailTreeDelegate::Offset(int level) const
{
    return std::clamp(level, 0, kMaxIndentLevels) * indent_;
}

QRect MailTreeDelegate::MarkRect(const QRect& cell, int level) const
{
    return QRect(cell.left() + Offset(level), cell.top(), indent_, cell.height());
}

void MailTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int level = index.data(MailTreeModel::LevelRole).toInt();
    const QRect mark = MarkRect(option.rect, level);
    if (index.data(MailTreeModel::HasChildrenRole).toBool()) {
        QStyleOption branch;
        branch.initFrom(option.widget);
        branch.rect = mark;
        branch.state = QStyle::State_Item | QStyle::State_Children;
        if (index.data(MailTreeModel::ExpandedRole).toBool())
            branch.state |= QStyle::State_Open;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, option.widget);
    }
    QStyleOptionViewItem text(option);
    text.rect.setLeft(mark.right() + 1);
    QStyledItemDelegate::paint(painter, text, index);
}

QSize MailTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() == 0)
        size.rwidth() += Offset(index.data(MailTreeModel::LevelRole).toInt()) + indent_;
    return size;
}
