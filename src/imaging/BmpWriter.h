#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// An uncompressed Windows bitmap: a 14-byte file header, a 40-byte
// BITMAPINFOHEADER (BI_RGB, resolution left 0, "not given", colours used 0),
// for 1, 4 and 8 bits a palette of 2^bits entries (blue, green, red, 0; the
// entries the picture's colour table lacks are black), then the rows
// bottom-up, each padded with zero bytes to a multiple of 4:
//
// -  1, 4, 8 bits: palette indexes, the leftmost pixel in the high bits.  A
//    picture that is not indexed is converted to an indexed one first.
// - 16 bits: 5-5-5 (x, red, green, blue from the high bit down).
// - 24 bits (the default): blue, green, red; an alpha channel is dropped.
// - 32 bits: blue, green, red, then the alpha of a picture with an alpha
//   channel, else 0.
//
// Throws std::invalid_argument for a depth outside those, a null picture, a
// colour index the depth cannot hold, or a picture too large for the
// format's 32-bit sizes; std::runtime_error when memory runs out.
QByteArray encodeBmp(const QImage& image, int bitsPerPixel = 24);

// encodeBmp, written to `path` through a temporary file that is renamed into
// place.  Also throws FileWriteError.
void writeBmp(const QString& path, const QImage& image, int bitsPerPixel = 24);

// The bitmap file `source` written again to `destination` in its own pixel
// format (1, 4, 8, 16, 24 or 32 bits; a depth the writer has no form for
// becomes 24 bits), through a temporary file renamed into place.  `size`
// gets the picture's size.  False when the content is not a readable bitmap
// (nothing is written).  Throws FileReadError and FileWriteError.
bool rewriteBmpAsStored(const QString& source, const QString& destination, QSize& size);
