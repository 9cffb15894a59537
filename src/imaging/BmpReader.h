#pragma once

#include "imaging/DecodedPicture.h"

#include <QIODevice>
#include <QImage>

// Reads a Windows bitmap with Qt's BMP reader (the format is forced: the
// file's extension decides the kind, never its content) into Format_RGB888
// pixels; an alpha channel is dropped.
//
// - What the reader rejects, or a picture of no pixels, is NotDecodable.
// - The size the header declares is checked against kMaxPicturePixels, the
//   file's size (declaresMoreThanFileHolds) and the memory there is
//   (pictureMemoryBudget(); tooLarge is then set) before the pixels are
//   allocated.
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

// A bitmap as it is stored, for writing it again in its own pixel format:
// the pixels in the format Qt's reader gives (Mono or Indexed8 with the
// file's palette for 1, 4 and 8 bits, RGB32 or ARGB32 for 16 and 32 bits,
// RGB32 for 24 bits) and the bits per pixel the file's header declares (0
// when the header is too short to say).  Otherwise as readBmp.
DecodedPicture readBmpAsStored(QIODevice& device, int& bitsPerPixel);
