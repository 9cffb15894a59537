#pragma once

#include "imaging/DecodedPicture.h"

#include <QImage>
#include <QIODevice>
#include <QSize>

#include <functional>

// Reads a Windows bitmap straight into a thumbnail: the same bitmaps decode as
// with readBmp (BmpReader.h), the same ones are not decodable, the same read
// errors are thrown, and the picture comes out as readBmp's picture reduced
// to reducedSize(full size) by dropping rows and columns (NearestScale.h), in
// Format_RGB888.  fullSize is the bitmap's own size; the image is null when
// the reduced size is empty.
//
// Both go through the same reading (BmpRowReader.h): an uncompressed bitmap
// is read row by row, only the rows the reduction keeps, and only the kept
// columns are converted; a run-length encoded one is expanded into
// `scratch`, which the caller keeps for the next bitmap, so a folder of
// bitmaps of one size expands every one into the same memory.
//
// Throws FileReadError only when reading `device` failed.  Reentrant with a
// scratch picture per thread.
DecodedPicture readBmpReduced(QIODevice& device, const std::function<QSize(QSize)>& reducedSize,
                              QImage& scratch);
