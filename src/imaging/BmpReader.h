#pragma once

#include "imaging/DecodedPicture.h"

#include <QIODevice>
#include <QImage>

// Reads a Windows bitmap with Qt's BMP reader (the format is forced: the
// file's extension decides the kind, never its content) into Format_RGB888
// pixels; an alpha channel is dropped.
//
// - What the reader rejects, or a picture of no pixels, is NotDecodable.
// - The size the header declares is checked against kMaxPicturePixels
//   before the pixels are allocated.
// - Short pixel data gives a partly filled picture, which counts as decoded;
//   the rest of it is black (palette colour 0 for palette bitmaps).
//
// Throws FileReadError only when reading `device` failed.  Reentrant.
DecodedPicture readBmp(QIODevice& device);

// The reading both readBmp and readBmpReduced share: the bitmap's pixels in
// the reader's own format go into `pixels`, which is reused when it already
// has the bitmap's size and format (and cleared first).  The result carries
// the status and fullSize, never the image.
DecodedPicture readBmpPixels(QIODevice& device, QImage& pixels);
