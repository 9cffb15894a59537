/*
 * Works out where each thumbnail of the grid goes, in document coordinates. Pictures are numbered
 * from 1 and fill the rows from left to right. CalcCol turns a client width into a column count;
 * GetPanelDocTop and GetPanelDocLeft read the count from metrics.colCount, and placeCell builds
 * the frame and plate rectangles on their results.
 */
#include "browser/GridLayout.h"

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
    // The loop ends one past the largest count that fits, so one is taken off; a window too narrow
    // for a single slot still gets one column.
    int columns = 1;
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
    // With 4 columns, N = 5 gives column 0, while N = 4 gives -1 and wraps to column 3.
    int column = N % metrics.colCount - 1;
    if (column == -1)
        column = metrics.colCount - 1;
    const int side = metrics.frameSide();
    if (!metrics.platesShown() || side >= kPlateWidth)
        return column * (side + 1) + kGridLeftMargin;
    // A frame narrower than the plate sits in the middle of a plate-wide slot.
    return column * (kPlateWidth + 1) + kPlateWidth / 2 - side / 2 + kGridLeftMargin;
}

CellPlacement placeCell(int N, QSize source, const GridMetrics& metrics)
{
    if (source.width() <= 0 && source.height() <= 0)
        throw std::domain_error("a picture of 0 x 0 pixels cannot be fitted");

    const int is = metrics.imageSize;
    const int fm = metrics.frameMargin;
    const int side = metrics.frameSide();
    const int slotLeft = GetPanelDocLeft(N, metrics);
    const int slotTop = GetPanelDocTop(N, metrics);

    CellPlacement cell;
    const qint64 w0 = source.width();
    const qint64 h0 = source.height();
    if (h0 < w0) {
        const int h = static_cast<int>(h0 * is / w0);
        cell.picture = QRect(fm, fm, is, h);
        // A wide picture sits at the bottom of its slot: 400 x 300 at size 100 gives h = 75 and a
        // frame 25 lower.
        cell.frame = QRect(slotLeft, slotTop + is - h, side, h + 2 * fm);
    } else {
        const int w = static_cast<int>(w0 * is / h0);
        cell.picture = QRect(fm, fm, w, is);
        cell.frame = QRect(slotLeft + (is - w) / 2, slotTop, w + 2 * fm, side);
    }
    cell.plate = QRect(slotLeft + (side - kPlateWidth) / 2, slotTop + side + 1, kPlateWidth, kPlateHeight);
    return cell;
}
