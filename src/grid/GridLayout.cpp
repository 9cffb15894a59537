/*
 * Turns a cell number into pixel rectangles for a grid filled row by row. The row and column of N
 * give the slot's corner, the picture's fitted size then moves the frame inside that slot, and the
 * plate hangs below the frame. Nothing is stored between calls, but colCount must be at least 1
 * because positions are divided by it.
 */
#include "grid/GridLayout.h"

#include <algorithm>
#include <stdexcept>

int GridMetrics::slotWidth() const
{
    const int side = frameSide();
    return (!platesShown() || side >= kPlateWidth) ? side : kPlateWidth;
}

int GridMetrics::rowPitch() const
{
    return frameSide() + (platesShown() ? 54 : 0);
}

int CalcCol(int clientWidth, const GridMetrics& metrics)
{
    const int pitch = metrics.slotWidth() + 1;
    int columns = 1;
    // Stops at the first count that does not fit, hence the minus one below: with a pitch of 153,
    // a width of 800 holds 5 columns (771) but not 6 (924).
    while (clientWidth >= columns * pitch + kGridLeftMargin)
        ++columns;
    return std::max(1, columns - 1);
}

int GetPanelDocTop(int N, const GridMetrics& metrics)
{
    return (N - 1) / metrics.colCount * metrics.rowPitch() + kGridTopMargin;
}

int GetPanelDocLeft(int N, const GridMetrics& metrics)
{
    // The last cell of a row has remainder 0 and so gives -1, which wraps to the last column.
    int column = N % metrics.colCount - 1;
    if (column == -1)
        column = metrics.colCount - 1;
    const int side = metrics.frameSide();
    if (!metrics.platesShown() || side >= kPlateWidth)
        return column * (side + 1) + kGridLeftMargin;
    // A frame narrower than the plate sits in the middle of a plate-wide slot.
    return column * (kPlateWidth + 1) + kPlateWidth / 2 - side / 2 + kGridLeftMargin;
}

QSize fittedPictureSize(QSize source, int imageSize)
{
    if (source.width() <= 0 && source.height() <= 0)
        throw std::domain_error("a picture of 0 x 0 pixels cannot be fitted");
    const qint64 w0 = source.width();
    const qint64 h0 = source.height();
    // 4000 x 3000 at 132 gives 132 x 99; a very flat picture can come out with height 0.
    if (h0 < w0)
        return QSize(imageSize, static_cast<int>(h0 * imageSize / w0));
    return QSize(static_cast<int>(w0 * imageSize / h0), imageSize);
}

CellPlacement placeShownPicture(int N, QSize shown, const GridMetrics& metrics)
{
    const int is = metrics.imageSize;
    const int fm = metrics.frameMargin;
    const int slotLeft = GetPanelDocLeft(N, metrics);
    CellPlacement cell;
    cell.picture = QRect(QPoint(fm, fm), shown);
    cell.frame = QRect(slotLeft, GetPanelDocTop(N, metrics), shown.width() + 2 * fm, shown.height() + 2 * fm);
    if (shown.width() > shown.height())
        cell.frame.translate(0, is - shown.height());
    else
        cell.frame.translate((is - shown.width()) / 2, 0);
    // For a frame narrower than the plate this undoes the centring in slotLeft: a side of 72
    // starts 30 pixels in, and (72 - 132) / 2 takes those 30 back.
    cell.plate = QRect(slotLeft + (2 * fm + is - kPlateWidth) / 2, cell.frame.bottom() + 2, kPlateWidth,
                       kPlateHeight);
    return cell;
}

CellPlacement placeCell(int N, QSize source, const GridMetrics& metrics)
{
    return placeShownPicture(N, fittedPictureSize(source, metrics.imageSize), metrics);
}
