#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

// Nearest-neighbour scaling: rows and columns are dropped or repeated, never
// blended.  Destination column x takes source column floor(x * sourceWidth /
// destinationWidth), and destination row y takes source row
// floor(y * sourceHeight / destinationHeight) (exact integer arithmetic).  So
// reducing 4 columns to 2 keeps columns 0 and 2, enlarging 2 to 4 repeats
// each column twice, and 3 to 2 keeps columns 0 and 1.

// The source index destination index `index` maps to.
inline int nearestSourceIndex(int index, int sourceLength, int targetLength)
{
    return int(static_cast<long long>(index) * sourceLength / targetLength);
}

// `source` scaled to `target`, in the source's pixel format (pictures of
// fewer than 8 bits per pixel come out as 32-bit).  A null result when the
// source is null, the target is empty or memory runs out.
QImage scaleNearest(const QImage& source, QSize target);

// Draws `source` scaled into `target` in the same way.
void drawNearest(QPainter& painter, const QRect& target, const QImage& source);
