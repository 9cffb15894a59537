#pragma once

#include <QByteArray>
#include <QRgb>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The headers of a Windows or OS/2 bitmap, read once for every reader of
// bitmaps in the program (the viewer's whole picture, the grid's thumbnail,
// the own-format copy and the size a header declares):
//
// - a 14-byte file header starting with "BM" (an OS/2 bitmap array, "BA",
//   is not a bitmap);
// - an info header of 12 bytes (OS/2 1.x: 16-bit sizes, 3-byte palette
//   entries, always stored bottom up) or of 16 to 124 bytes (OS/2 2.x of 16
//   to 64 bytes, whose fields past its end count as 0; Windows 40, 52 and 56
//   bytes, and the 108 and 124 bytes of versions 4 and 5; any other size in
//   between is read for the fields it holds);
// - one plane; 1, 2, 4, 8, 16, 24 or 32 bits per pixel;
// - uncompressed rows, RLE8 (8 bits), RLE4 (4 bits), OS/2's RLE24 (24 bits,
//   compression 4) or bit fields (16 and 32 bits, compression 3, or 6 with an
//   alpha mask).  The masks come from the header where it holds them (52
//   bytes and more, the 64-byte OS/2 header aside), else from the bytes
//   after it.  Embedded JPEG and PNG data (compression 4 and 5 at other
//   depths), OS/2's Huffman coding (compression 3 at 1 bit) and anything
//   else are refused.
//
// The palette: as many entries as the header declares (all the depth can
// address when it declares none), and no more than fit between the palette's
// start and the pixel data.  A palette declared larger than the whole file
// is refused.  Pixel data whose offset lies inside the headers, or leaves a
// palette bitmap no room for a single entry, follows the declared palette
// instead.
//
// Sizes are not checked against the program's limits here (see
// BmpReader.h).  Pure functions of the bytes given; reentrant.

enum class BmpCompression { None, Rle8, Rle4, Rle24, BitFields };

struct BmpLayout {
    int headerBytes = 0;           // the info header's size
    int width = 0;
    int height = 0;                // rows, whichever way they are stored
    bool bottomUp = true;
    int bitsPerPixel = 0;          // as declared: 1, 2, 4, 8, 16, 24 or 32
    BmpCompression compression = BmpCompression::None;
    // Red, green and blue of a 16- or 32-bit pixel (5-5-5 and 8-8-8 where the
    // file gives no bit fields).  An alpha mask is not kept: the program
    // shows every picture without transparency.
    std::array<std::uint32_t, 3> masks{};
    // 1 to 8 bits: the colours the file holds, at most 2^bits of them.
    // Indexes beyond them are black.
    std::vector<QRgb> palette;
    qint64 pixelStart = 0;         // from the start of the file
    qint64 rowBytes = 0;           // an uncompressed row, padded to 4 bytes

    QSize size() const { return QSize(width, height); }
};

// The most bytes the headers, the bit fields and the part of the palette
// that is used can take from the start of the file.
inline constexpr qsizetype kMostBmpHeaderBytes = 14 + 124 + 16 + 256 * 4;

struct BmpHeaderRead {
    std::optional<BmpLayout> layout;
    QString problem;               // why there is none
};

// Reads the headers from `start`, the first bytes of the file (as many of
// kMostBmpHeaderBytes as it has); `fileBytes` is the file's whole size.
BmpHeaderRead readBmpHeader(const QByteArray& start, qint64 fileBytes);
