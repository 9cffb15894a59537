#include "controls/FramedPicture.h"

#include "controls/Bevel.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

void FramedPicturePainter::paint(QPainter& painter, const QRect& frame, int bevelWidth, Look look,
                                 const QPalette& palette, QPoint pictureAt, const QImage& picture)
{
    // The face is filled only where it shows: a picture that covers all of
    // it (the usual thumbnail) is drawn straight over the bevels' inside.
    const int bevels = look == Look::Selected ? bevelWidth : 2 * bevelWidth;
    const QRect face = frame.adjusted(bevels, bevels, -bevels, -bevels);
    if (face.isValid() && (picture.isNull() || QRect(pictureAt, picture.size()) != face))
        painter.fillRect(face, palette.color(QPalette::Dark));
    drawBevel(painter, frame, true, bevelWidth, palette);
    if (look == Look::Normal)
        drawBevel(painter, frame.adjusted(bevelWidth, bevelWidth, -bevelWidth, -bevelWidth), false, bevelWidth,
                  palette);
    if (!picture.isNull())
        drawPicture(painter, pictureAt, picture);
}

void FramedPicturePainter::drawPicture(QPainter& painter, QPoint at, const QImage& picture)
{
    if (picture.format() != QImage::Format_RGB888) {
        painter.drawImage(at, picture);
        return;
    }
    // A 24-bit picture is drawn from a 32-bit copy made in memory kept for
    // the purpose: the painter would otherwise convert each one into a new
    // picture, and hand larger pictures to its thread pool, every time.
    const int width = picture.width();
    const int height = picture.height();
    if (scratch_.width() < width || scratch_.height() < height)
        scratch_ = QImage(std::max(width, scratch_.width()), std::max(height, scratch_.height()),
                          QImage::Format_RGB32);
    const qsizetype fromStride = picture.bytesPerLine();
    const qsizetype toStride = scratch_.bytesPerLine();
    const uchar* fromRow = picture.constBits();
    uchar* toRow = scratch_.bits();
    for (int y = 0; y < height; ++y, fromRow += fromStride, toRow += toStride) {
        const uchar* from = fromRow;
        auto* to = reinterpret_cast<QRgb*>(toRow);
        for (int x = 0; x < width; ++x, from += 3)
            to[x] = 0xFF000000u | (QRgb(from[0]) << 16) | (QRgb(from[1]) << 8) | QRgb(from[2]);
    }
    const QImage copy(scratch_.constBits(), width, height, toStride, QImage::Format_RGB32);
    painter.drawImage(at, copy);
}
