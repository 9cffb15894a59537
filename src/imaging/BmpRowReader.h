#pragma once

#include "imaging/DecodedPicture.h"

#include <QIODevice>
#include <QSize>

#include <functional>
#include <optional>

// A thumbnail of an uncompressed bitmap made by reading only the rows the
// nearest-neighbour reduction keeps (NearestScale.h), one read per kept row,
// and picking the kept columns out of them: a 1600 x 1200 bitmap reduced to
// 132 x 99 reads 99 of its 1200 rows.
//
// It takes only bitmaps whose every byte it knows Qt's reader would read the
// same way: a "BM" file with the 12-byte OS/2 header or the 40, 108 or
// 124-byte Windows header, one plane, no compression (BI_RGB) at 1, 4, 8, 16
// (5-5-5), 24 or 32 bits, palettes only behind the 12 and 40-byte headers,
// stored bottom up or (Windows headers) top down, with the whole pixel data
// in the file, every kept palette index inside the palette and no more than
// kMaxPicturePixels.  The picture is then exactly readBmp's picture reduced
// to reducedSize(full size), in Format_RGB888; the image is null when that
// size is empty.
//
// Any other file (compressed, bit fields, a truncated or lying header, a
// sequential device, a file that shrinks while it is read) gives nullopt
// and the device back at the position it was given at: the caller reads it
// whole with Qt's reader, so such files keep that reader's verdict.
//
// Throws FileReadError only when reading `device` failed.  Reentrant.
std::optional<DecodedPicture> readBmpRowsReduced(QIODevice& device,
                                                 const std::function<QSize(QSize)>& reducedSize);
