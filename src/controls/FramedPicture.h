#pragma once

// A picture in a bevelled frame, the look of a thumbnail: the grid paints
// every cell's frame and picture with it, and the customise dialog's preview
// paints its empty frame the same way, so every window that shows a framed
// picture looks alike.

#include <QImage>
#include <QPoint>

class QPainter;
class QPalette;
class QRect;

// Paints framed pictures.  It keeps a scratch picture from one call to the
// next, so a widget keeps one painter and uses it from the UI thread only.
class FramedPicturePainter {
public:
    enum class Look {
        Normal,     // a raised bevel outside and a lowered one inside it
        Selected,   // one raised bevel
    };

    // Paints `frame` with bevels `bevelWidth` lines wide in `look`, then
    // `picture` at its own size with its top-left corner at `pictureAt`.
    // Inside the bevels the frame's face (the palette's dark colour) shows
    // wherever the picture does not cover it, all of it when the picture is
    // null.  The bevels are those of drawBevel.
    void paint(QPainter& painter, const QRect& frame, int bevelWidth, Look look, const QPalette& palette,
               QPoint pictureAt = QPoint(), const QImage& picture = QImage());

private:
    void drawPicture(QPainter& painter, QPoint at, const QImage& picture);

    QImage scratch_;   // 32-bit copy of the 24-bit picture being drawn
};
