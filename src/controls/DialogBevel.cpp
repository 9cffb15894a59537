#include "controls/DialogBevel.h"

#include <QPainter>

DialogBevel::DialogBevel(Shape shape, bool raised, QWidget* parent)
    : QWidget(parent)
    , shape_(shape)
    , raised_(raised)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A raised groove is light first and dark second, a lowered one the other
// way round.  A frame is two rectangles one pixel apart; a top or bottom
// line is two lines along that edge.
void DialogBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor first = raised_ ? light : dark;
    const QColor second = raised_ ? dark : light;
    const int w = width();
    const int h = height();

    if (shape_ == Shape::TopLine) {
        painter.setPen(first);
        painter.drawLine(0, 0, w - 1, 0);
        painter.setPen(second);
        painter.drawLine(0, 1, w - 1, 1);
        return;
    }
    if (shape_ == Shape::BottomLine) {
        painter.setPen(first);
        painter.drawLine(0, h - 2, w - 1, h - 2);
        painter.setPen(second);
        painter.drawLine(0, h - 1, w - 1, h - 1);
        return;
    }

    // One rectangle: top and left in `topLeft`, bottom and right in
    // `bottomRight`.
    const auto rectangle = [&painter](QRect r, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.setPen(bottomRight);
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
    };
    rectangle(QRect(1, 1, w - 1, h - 1), second, second);
    rectangle(QRect(0, 0, w - 1, h - 1), first, first);
}
