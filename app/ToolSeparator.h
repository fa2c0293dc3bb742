#pragma once
// A separator of the tool bar with a fixed width: blank space with an
// etched line down its middle.
#include <QPainter>
#include <QWidget>

class ToolSeparator : public QWidget {
public:
    explicit ToolSeparator(int width, QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedWidth(width);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int x = width() / 2 - 1;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(x, 4, x, height() - 5);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x + 1, 4, x + 1, height() - 5);
    }
};
