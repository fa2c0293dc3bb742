/*
 * Paints the first-column cell of a flat tree row in four steps: the background of the part left
 * of the text, the branch mark of a node with children, the small level text of a node too deep to
 * indent, and then the default item painting shifted right to start after them. Offset caps the
 * indentation at DeepestIndentedLevel, so mark and indentation stay within a third of the column.
 * sizeHint adds the same widths that paint puts before the text, so the two must change together.
 */
#include "forms/MailTreeDelegate.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "forms/MailTreeModel.h"

namespace {

constexpr int kDepthTextGap = 3;  // pixels after the level of a deep node

}  // namespace

MailTreeDelegate::MailTreeDelegate(int indent, QObject* parent) : QStyledItemDelegate(parent), indent_(indent) {}

// Integer division, e.g. width 300 and indent 20: 300 / 3 / 20 - 1 = 4, so a level-4 mark spans
// pixels 80 to 100, a third of the column; a column narrower than three steps gives level 0.
int MailTreeDelegate::DeepestIndentedLevel(int columnWidth) const
{
    // The text of the deepest indented level starts (level + 1) steps in.
    return std::max(0, columnWidth / 3 / indent_ - 1);
}

int MailTreeDelegate::Offset(const QRect& cell, int level) const
{
    // A negative level is drawn as level 0; a level past the deepest indented one stays at that
    // level's offset.
    return std::clamp(level, 0, DeepestIndentedLevel(cell.width())) * indent_;
}

QRect MailTreeDelegate::MarkRect(const QRect& cell, int level) const
{
    return QRect(cell.left() + Offset(cell, level), cell.top(), indent_, cell.height());
}

QString MailTreeDelegate::DepthText(const QRect& cell, int level) const
{
    // With the example above, level 4 gives no text and level 5 gives "›5".
    if (level <= DeepestIndentedLevel(cell.width()))
        return {};
    return QStringLiteral("›%1").arg(level);
}

QFont MailTreeDelegate::DepthFont(const QFont& font)
{
    QFont small(font);
    // A font set in pixels reports no point size, so its pixel size is scaled instead, by integer
    // 4/5 and never below 1.
    if (font.pointSizeF() > 0)
        small.setPointSizeF(font.pointSizeF() * 0.8);
    else
        small.setPixelSize(std::max(1, font.pixelSize() * 4 / 5));
    return small;
}

void MailTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int level = index.data(MailTreeModel::LevelRole).toInt();
    const QRect mark = MarkRect(option.rect, level);
    const QString depth = DepthText(option.rect, level);
    const QFont depthFont = DepthFont(option.font);
    // QRect::right is inclusive, so the text starts at cell.left + offset + indent, just past the
    // mark.
    int textLeft = mark.right() + 1;
    if (!depth.isEmpty())
        textLeft += QFontMetrics(depthFont).horizontalAdvance(depth) + kDepthTextGap;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();

    // The part before the text gets the background the style gives the
    // text (the selection's colour on a selected row).
    QStyleOptionViewItem lead(option);
    initStyleOption(&lead, index);
    // The panel ends one pixel before the text, and never past the cell's own right edge when the
    // text starts beyond it.
    lead.rect.setRight(std::min(textLeft, option.rect.right() + 1) - 1);
    lead.text.clear();
    // The text and the focus state are dropped so that only the item background is drawn on this
    // part.
    lead.state &= ~QStyle::State_HasFocus;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &lead, painter, option.widget);

    // The mark and the level in the text's colour.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const QColor ink =
        option.palette.color(group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    if (index.data(MailTreeModel::HasChildrenRole).toBool()) {
        QStyleOption branch;
        branch.initFrom(option.widget);
        branch.rect = mark;
        branch.state = QStyle::State_Item | QStyle::State_Children;
        if (index.data(MailTreeModel::ExpandedRole).toBool())
            branch.state |= QStyle::State_Open;
        // The ink is set on all three text roles, so whichever one the style uses for the branch
        // arrow carries the text's colour.
        branch.palette.setColor(QPalette::Text, ink);
        branch.palette.setColor(QPalette::WindowText, ink);
        branch.palette.setColor(QPalette::ButtonText, ink);
        style->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, option.widget);
    }
    if (!depth.isEmpty()) {
        painter->save();
        painter->setFont(depthFont);
        painter->setPen(ink);
        // The level text fills the gap between the mark and the text, kDepthTextGap included,
        // vertically centred.
        painter->drawText(QRect(mark.right() + 1, option.rect.top(), textLeft - mark.right() - 1, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, depth);
        painter->restore();
    }
    QStyleOptionViewItem text(option);
    text.rect.setLeft(textLeft);
    // The default painting draws the text and its own background only from textLeft on; the part
    // to its left was painted above.
    QStyledItemDelegate::paint(painter, text, index);
}

QSize MailTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() == 0) {
        const int level = index.data(MailTreeModel::LevelRole).toInt();
        // Adds the offset and the one step of the mark, and below the level text with its gap, so
        // the hint matches textLeft in paint.
        size.rwidth() += Offset(option.rect, level) + indent_;
        if (const QString depth = DepthText(option.rect, level); !depth.isEmpty())
            size.rwidth() += QFontMetrics(DepthFont(option.font)).horizontalAdvance(depth) + kDepthTextGap;
    }
    return size;
}
