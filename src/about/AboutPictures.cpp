/*
 * Paints the program's pictures in code instead of loading image files. Each function draws in a
 * fixed coordinate system of its own and lets the painter scale it to the size asked for, so
 * coordinates, radii and pen widths are all in those units. There is no depth but the order of
 * drawing: what comes later covers what came before. The functions share only the colours and the
 * hexagon helper.
 */
#include "about/AboutPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

const QColor kShell(70, 140, 70);
const QColor kShellDark(40, 95, 45);
const QColor kSkin(150, 190, 110);

// `radius` runs from the centre to a corner. Corners start at 30 degrees and follow every 60, so
// one points straight down and one straight up: centre (50, 96) with radius 11 gives (50, 107) and
// (50, 85).
QPolygonF hexagon(QPointF centre, double radius)
{
    QPolygonF shape;
    for (int i = 0; i < 6; ++i) {
        const double angle = M_PI / 3.0 * i + M_PI / 6.0;
        shape << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return shape;
}

} // namespace

QPixmap programPicture(QSize size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 147 x 149 grid; 294 x 298 doubles everything. Each axis has its own factor, so
    // other proportions stretch the picture.
    painter.scale(size.width() / 147.0, size.height() / 149.0);

    QLinearGradient sky(0, 0, 0, 149);
    sky.setColorAt(0, QColor(170, 210, 245));
    sky.setColorAt(1, QColor(235, 245, 255));
    // Covers the whole grid, which matters because a new pixmap's content is undefined and nothing
    // else clears it.
    painter.fillRect(QRectF(0, 0, 147, 149), sky);
    painter.fillRect(QRectF(0, 118, 147, 31), QColor(120, 175, 90));

    // Legs and head under the shell.
    painter.setPen(QPen(kShellDark, 1.5));
    painter.setBrush(kSkin);
    // x is the middle of a leg: 35 gives 27 to 43. The legs start at 106 and the shell ends at
    // 112, so their tops are hidden once it is drawn.
    for (const double x : {35.0, 62.0, 88.0, 112.0})
        painter.drawRoundedRect(QRectF(x - 8, 106, 16, 18), 5, 5);
    painter.drawEllipse(QRectF(118, 84, 26, 22));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(134, 90, 4, 4));

    // The shell with its plates.
    QPainterPath shell;
    shell.moveTo(18, 112);
    // The curve does not reach its control points: its top is at 0.25 * 112 + 0.75 * 62 = 74.5,
    // just under the lowest frame's bottom edge at 74.
    shell.cubicTo(22, 62, 120, 62, 126, 112);
    shell.closeSubpath();
    painter.setBrush(kShell);
    painter.setPen(QPen(kShellDark, 2));
    painter.drawPath(shell);
    painter.setBrush(QColor(95, 165, 90));
    painter.setPen(QPen(kShellDark, 1.2));
    for (const QPointF centre : {QPointF(50, 96), QPointF(72, 84), QPointF(94, 96)})
        painter.drawPolygon(hexagon(centre, 11));

    // A stack of framed pictures carried on the shell.
    const struct {
        QRectF frame;
        QColor picture;
    } pictures[] = {
        {QRectF(38, 44, 56, 30), QColor(240, 170, 90)},
        {QRectF(46, 22, 50, 28), QColor(110, 160, 220)},
        {QRectF(40, 4, 46, 24), QColor(200, 110, 150)},
    };
    // Goes from the bottom of the stack up; each frame overlaps the one below it by 6 units. The
    // pen is set anew each time because the last step of a round turns it off.
    for (const auto& p : pictures) {
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.setBrush(QColor(235, 235, 235));
        painter.drawRect(p.frame);
        painter.setBrush(p.picture);
        painter.drawRect(p.frame.adjusted(4, 4, -4, -4));
        painter.setBrush(QColor(255, 230, 120));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(p.frame.right() - 12, p.frame.top() + 10), 3.5, 3.5);
    }
    return pixmap;
}

QPixmap facePicture(QSize size)
{
    QPixmap pixmap(size);
    // Keeps everything outside the head see-through, so the face can lie over another picture.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / 43.0, size.height() / 56.0);
    painter.setPen(QPen(kShellDark, 1.5));
    painter.setBrush(kSkin);
    painter.drawEllipse(QRectF(4, 6, 35, 42));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(10, 16, 9, 10));
    painter.drawEllipse(QRectF(24, 16, 9, 10));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(13, 19, 4, 5));
    painter.drawEllipse(QRectF(27, 19, 4, 5));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: 200 to 340
    // degrees is the lower part of the ellipse, a smile.
    painter.drawArc(QRectF(14, 28, 15, 10), 200 * 16, 140 * 16);
    return pixmap;
}

// Simpler shapes on a 64 x 64 grid, with one factor for both axes: a side of 32 halves everything,
// pen widths included.
QPixmap iconPicture(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 64.0, side / 64.0);

    // Legs and head.
    painter.setPen(QPen(kShellDark, 1.5));
    painter.setBrush(kSkin);
    for (const double x : {14.0, 26.0, 38.0, 50.0})
        painter.drawRoundedRect(QRectF(x - 4, 50, 8, 10), 3, 3);
    painter.drawEllipse(QRectF(50, 36, 13, 12));
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(57, 39, 2.5, 2.5));

    // The shell.
    QPainterPath shell;
    shell.moveTo(4, 54);
    shell.cubicTo(6, 24, 56, 24, 58, 54);
    shell.closeSubpath();
    painter.setBrush(kShell);
    painter.setPen(QPen(kShellDark, 2));
    painter.drawPath(shell);
    painter.setBrush(QColor(95, 165, 90));
    painter.setPen(QPen(kShellDark, 1));
    for (const QPointF centre : {QPointF(20, 46), QPointF(31, 39), QPointF(42, 46)})
        painter.drawPolygon(hexagon(centre, 6));

    // The framed picture it carries.
    painter.setPen(QPen(QColor(80, 80, 80), 1.2));
    painter.setBrush(QColor(240, 240, 240));
    painter.drawRect(QRectF(14, 4, 34, 24));
    painter.setBrush(QColor(110, 160, 220));
    painter.drawRect(QRectF(17, 7, 28, 18));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 180, 90));
    // Fills the lowest third of the view, 19 to 25 of 7 to 25; without a pen it gets no outline.
    painter.drawRect(QRectF(17, 19, 28, 6));
    painter.setBrush(QColor(255, 225, 110));
    painter.drawEllipse(QPointF(39, 12), 3, 3);
    return pixmap;
}
