#include "grid/CustomizePreview.h"

// Integer division in C++ cuts toward zero, which is the rounding the
// preview uses for its halves (also for the negative offset of a plate that
// is wider than its frame).

PreviewGeometry customizePreview(int frameSize, int pictureSize)
{
    const int side = 4 * frameSize + pictureSize;
    const int left = (kPreviewAreaWidth - side) / 2;
    const int top = (kPreviewAreaHeight - side) / 2;
    PreviewGeometry geometry;
    geometry.frame = QRect(left, top, side, side);
    geometry.plate = previewPlate(geometry.frame);
    return geometry;
}

QRect previewPlate(const QRect& frame)
{
    return QRect(frame.left() + (frame.width() - kPreviewPlateWidth) / 2, frame.top() + frame.height() + 2,
                 kPreviewPlateWidth, kPreviewPlateHeight);
}
