#include "controls/Bevel.h"

#include <QPainter>
#include <QPalette>

void drawBevel(QPainter& painter, const QRect& rect, bool raised, int width, const QPalette& palette)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark).darker(140);
    const QColor& topLeft = raised ? light : dark;
    const QColor& bottomRight = raised ? dark : light;
    // Each line is filled as a rectangle one pixel high or wide: far cheaper
    // than stroking it with a pen, with the same pixels.
    QRect r = rect;
    for (int line = 0; line < width && r.width() > 0 && r.height() > 0; ++line) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}
