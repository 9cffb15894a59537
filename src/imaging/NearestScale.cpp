/*
 * Resizes pictures by copying whole pixels, without blending. scaleNearest first makes sure that a
 * pixel fills whole bytes, then works out where each target column starts in a source row, and
 * fills the target from top to bottom. copyColumns gathers one row through that table, while
 * repeated rows are copied from the row above. drawNearest scales the whole picture before
 * painting it.
 */
#include "imaging/NearestScale.h"

#include "imaging/PictureMemory.h"

#include <QPainter>

#include <cstring>
#include <vector>

namespace {

// The size is a compile-time constant, so the compiler can replace memcpy with a plain load and
// store.
template <int BytesPerPixel>
void copyColumns(const uchar* sourceRow, uchar* targetRow, const std::vector<size_t>& columnOffsets)
{
    for (const size_t offset : columnOffsets) {
        std::memcpy(targetRow, sourceRow + offset, BytesPerPixel);
        targetRow += BytesPerPixel;
    }
}

// Chooses the pixel size once per row instead of once per pixel; sizes without a case of their
// own, such as 16 bytes, take the slower default loop.
void copyColumns(int bytesPerPixel, const uchar* sourceRow, uchar* targetRow, const std::vector<size_t>& columnOffsets)
{
    switch (bytesPerPixel) {
    case 1: copyColumns<1>(sourceRow, targetRow, columnOffsets); break;
    case 2: copyColumns<2>(sourceRow, targetRow, columnOffsets); break;
    case 3: copyColumns<3>(sourceRow, targetRow, columnOffsets); break;
    case 4: copyColumns<4>(sourceRow, targetRow, columnOffsets); break;
    case 8: copyColumns<8>(sourceRow, targetRow, columnOffsets); break;
    default:
        for (const size_t offset : columnOffsets) {
            std::memcpy(targetRow, sourceRow + offset, size_t(bytesPerPixel));
            targetRow += bytesPerPixel;
        }
    }
}

} // namespace

QImage scaleNearest(const QImage& source, QSize target)
{
    if (source.isNull() || target.isEmpty())
        return {};
    // Byte offsets cannot address 1-bit pixels, so those are widened, with an alpha channel if the
    // source has one.
    const QImage picture = source.depth() >= 8 && source.depth() % 8 == 0
        ? source
        : source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage scaled = newPicture(target, picture.format());
    if (scaled.isNull())
        return {};
    // Indexed pixels are copied as indices and need the source's table to keep their colours.
    scaled.setColorTable(picture.colorTable());

    const int sourceWidth = picture.width();
    const int sourceHeight = picture.height();
    const int bytesPerPixel = picture.depth() / 8;
    const size_t rowBytes = size_t(target.width()) * size_t(bytesPerPixel);

    // The source byte offset of every destination column, worked out once.
    std::vector<size_t> columnOffsets(size_t(target.width()));
    // From 4 columns to 2 at 3 bytes a pixel, source columns 0 and 2 give offsets 0 and 6.
    for (int x = 0; x < target.width(); ++x)
        columnOffsets[size_t(x)] = size_t(nearestSourceIndex(x, sourceWidth, target.width())) * size_t(bytesPerPixel);

    // Matches no source row, so row 0 is never copied from a row above it.
    int previousSourceRow = -1;
    for (int y = 0; y < target.height(); ++y) {
        const int sourceRow = nearestSourceIndex(y, sourceHeight, target.height());
        uchar* targetRow = scaled.scanLine(y);
        // Source rows do not decrease as y grows, so equal ones are adjacent and comparing with
        // the last is enough.
        if (sourceRow == previousSourceRow)
            std::memcpy(targetRow, scaled.constScanLine(y - 1), rowBytes); // a repeated row
        else
            copyColumns(bytesPerPixel, picture.constScanLine(sourceRow), targetRow, columnOffsets);
        previousSourceRow = sourceRow;
    }
    return scaled;
}

void drawNearest(QPainter& painter, const QRect& target, const QImage& source)
{
    const QImage scaled = scaleNearest(source, target.size());
    if (!scaled.isNull())
        painter.drawImage(target.topLeft(), scaled);
}
