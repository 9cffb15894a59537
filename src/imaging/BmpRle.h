#pragma once

#include "imaging/BmpHeader.h"

#include <QtGlobal>

#include <functional>

// Expands the run-length encoded pixel data of an RLE8, RLE4 or RLE24 bitmap
// into rows of its full size: a byte a pixel (the palette index) for RLE8
// and RLE4, three (blue, green, red) for RLE24, the top row first.
//
// Runs of one value (RLE4: two alternating values), absolute runs (padded to
// an even number of bytes), end of line, end of bitmap and the delta that
// moves right and on by some rows.  A run past a row's end is cut there.
// Pixels the data never sets (skipped by a delta, left by an early end of
// line or of the bitmap, or missing from a short file) keep what `rows`
// held; the caller clears them first, so they are palette colour 0 or
// black.  The data ends at the end-of-bitmap mark, after the last row or
// where `more` gives no more bytes.

struct BmpRleTarget {
    uchar* rows = nullptr;
    qsizetype stride = 0;   // bytes from one row to the next
};

// `more` puts up to `capacity` further bytes of the data into `into` and
// says how many; 0 at the end.  It may throw (a read error), and the
// expansion then ends with the exception.
void expandBmpRle(const BmpLayout& layout, const BmpRleTarget& target,
                  const std::function<qsizetype(uchar* into, qsizetype capacity)>& more);
