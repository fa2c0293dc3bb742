/*
 * Paints the tool-bar glyphs at run time. ToolGlyph makes a transparent, antialiased 16 x 16
 * pixmap and hands its painter to one Draw function chosen by index. Each Draw function sets its
 * own pen and brush and works in that pixmap's pixel coordinates. Half-pixel coordinates put
 * 1-pixel lines on pixel centres, so antialiasing keeps them sharp.
 */
#include "app/ToolGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(40, 40, 40);

void DrawFolder(QPainter& p)
{
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(250, 205, 80));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.5, 3.5);
    back.lineTo(7.5, 5.5);
    back.lineTo(13.5, 5.5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(255, 225, 120));
    // The front panel is drawn over the back. Its top edge at y 7.5 runs past the back's right
    // side to x 15.5, which makes the folder look open.
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4.5, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void DrawPage(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    QPainterPath page;
    page.moveTo(2.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(12.5, 4.5);
    page.lineTo(12.5, 14.5);
    page.lineTo(2.5, 14.5);
    page.closeSubpath();
    p.drawPath(page);
    p.setPen(QPen(QColor(140, 140, 140), 1));
    // Four text lines, at y 5.5, 7.5, 9.5 and 11.5.
    for (int y = 5; y <= 11; y += 2)
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(10.5, y + 0.5));
}

void DrawCloseFile(QPainter& p)
{
    DrawPage(p);
    // A red cross 2 pixels wide, drawn over the page's lower right corner, from (9, 9) to (14,
    // 14).
    p.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(14, 14));
    p.drawLine(QPointF(14, 9), QPointF(9, 14));
}

void DrawFont(QPainter& p)
{
    p.setPen(QPen(QColor(20, 60, 160), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(2, 14), QPointF(7, 2));
    p.drawLine(QPointF(7, 2), QPointF(12, 14));
    p.drawLine(QPointF(4, 10), QPointF(10, 10));
}

// Two overlapping rings; the filled part tells the mode.
void DrawSetGlyph(QPainter& p, bool unionFilled)
{
    const QRectF left(1.5, 3.5, 9, 9);
    const QRectF right(5.5, 3.5, 9, 9);
    QPainterPath a;
    a.addEllipse(left);
    QPainterPath b;
    b.addEllipse(right);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 150, 60));
    // The rings are 9 wide and 4 apart, so they overlap between x 5.5 and 10.5. Index 3 fills
    // their union; index 4 fills only the lens they share. The outlines come after the fill so
    // they stay on top.
    p.drawPath(unionFilled ? a.united(b) : a.intersected(b));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1));
    p.drawEllipse(left);
    p.drawEllipse(right);
}

void DrawMagnifier(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(110, 70, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 5), QPointF(5.5, 3.5));
}

void DrawHelp(QPainter& p)
{
    p.setPen(QPen(QColor(20, 60, 160), 1));
    p.setBrush(QColor(50, 110, 210));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath q;
    q.moveTo(5.5, 6);
    q.cubicTo(5.5, 2.5, 10.5, 2.5, 10.5, 6);
    q.cubicTo(10.5, 8, 8, 8, 8, 10);
    p.drawPath(q);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7, 11.5, 2, 2));
}

void DrawThreadTree(QPainter& p)
{
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // The connector lines come first, so the boxes cover their ends. A parent box sits at the top
    // left, with two child boxes to its right at y 6.5 and 10.5.
    p.drawLine(QPointF(3.5, 5), QPointF(3.5, 12.5));
    p.drawLine(QPointF(3.5, 8.5), QPointF(7, 8.5));
    p.drawLine(QPointF(3.5, 12.5), QPointF(7, 12.5));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 250, 210));
    p.drawRect(QRectF(0.5, 1.5, 7, 4));
    p.setBrush(QColor(220, 235, 255));
    p.drawRect(QRectF(7.5, 6.5, 7, 4));
    p.drawRect(QRectF(7.5, 10.5, 7, 4));
}

}  // namespace

QPixmap ToolGlyph(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0: DrawFolder(p); break;
    case 1: DrawCloseFile(p); break;
    case 2: DrawFont(p); break;
    case 3: DrawSetGlyph(p, true); break;
    case 4: DrawSetGlyph(p, false); break;
    case 5: DrawMagnifier(p); break;
    case 6: DrawHelp(p); break;
    case 7: DrawThreadTree(p); break;
    // Any other index, negative ones included, gives a fully transparent pixmap.
    default: break;
    }
    return pixmap;
}
