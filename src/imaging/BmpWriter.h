#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

// The colour masks of a 16-bit bitmap: red, green, blue.
using BmpColourMasks = std::array<std::uint32_t, 3>;
inline constexpr BmpColourMasks kBmpMasks555 = {0x7c00, 0x03e0, 0x001f};

// True when 16-bit pixels can be written with `masks`: each of them one run
// of set bits within the 16, and none overlapping another.
bool canWrite16BitMasks(const BmpColourMasks& masks);

// An uncompressed Windows bitmap: a 14-byte file header, a 40-byte
// BITMAPINFOHEADER (resolution left 0, "not given", colours used 0), for
// 1, 4 and 8 bits a palette of 2^bits entries (blue, green, red, 0; the
// entries the picture's colour table lacks are black), then the rows
// bottom-up, each padded with zero bytes to a multiple of 4:
//
// -  1, 4, 8 bits: palette indexes, the leftmost pixel in the high bits.  A
//    picture that is not indexed is converted to an indexed one first.
// - 16 bits: each colour scaled to its mask's n bits, c × (2^n − 1) / 255
//    rounded, so the program reads back the colour it wrote wherever the
//    colour is one n bits can give (as every colour read from such a bitmap
//    is); 5-5-5 (x, red, green, blue from the high bit down) as BI_RGB, any
//    other masks as BI_BITFIELDS with the three masks after the header.
// - 24 bits (the default): blue, green, red; an alpha channel is dropped.
// - 32 bits: blue, green, red, then the alpha of a picture with an alpha
//   channel, else 0.
//
// Throws std::invalid_argument for a depth outside those, a null picture, a
// colour index the depth cannot hold, masks canWrite16BitMasks refuses, or
// a picture too large for the format's 32-bit sizes; std::runtime_error
// when memory runs out.
QByteArray encodeBmp(const QImage& image, int bitsPerPixel = 24, const BmpColourMasks& masks = kBmpMasks555);

// encodeBmp, written to `path` through a temporary file that is renamed into
// place.  Also throws FileWriteError.
void writeBmp(const QString& path, const QImage& image, int bitsPerPixel = 24,
              const BmpColourMasks& masks = kBmpMasks555);

// The bitmap file `source` written again to `destination` in its own pixel
// format, uncompressed, through a temporary file renamed into place, so that
// it reads back to exactly the same pixels: 1, 4 and 8 bits (RLE4 and RLE8
// too) with the file's own indexes and palette, 2 bits as 4; 16 bits with
// its own colour masks where canWrite16BitMasks allows them (its alpha
// dropped), else 24 bits; 24 bits (RLE24 too); 32 bits as 8-8-8.  `size` gets
// the picture's size.  False when the content is not a readable bitmap
// (nothing is written).  Throws FileReadError and FileWriteError.
bool rewriteBmpAsStored(const QString& source, const QString& destination, QSize& size);
