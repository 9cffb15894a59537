#pragma once

// Pictures and files the imaging tests make for themselves.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// A smooth picture that tells left from right, top from bottom and red from
// blue: red grows from left to right, green from top to bottom, blue is 96.
// Smooth, so JPEG keeps it within a few levels.
QImage gradientPicture(QSize size, QImage::Format format = QImage::Format_RGB888);
QColor gradientColor(QSize size, double x, double y);

// Noise on a gradient, for pictures that must not compress well.
QImage noisyPicture(QSize size, std::uint32_t seed);

// A copy of `image` whose row padding is zero.  Qt leaves the padding of
// new pictures uninitialised and its BMP writer writes it out.
QImage withClearPadding(const QImage& image);

// "640x480", for test output.
std::string sizeText(QSize size);

// Deterministic pseudo-random bytes.
QByteArray randomBytes(int count, std::uint32_t seed);

// The largest difference of one colour channel between two pictures of the
// same size, and the mean over all channels of all pixels.
struct ColorDifference {
    int largest = 0;
    double mean = 0;
};
ColorDifference compare(const QImage& a, const QImage& b);
int channelDifference(QColor a, QColor b);

// JPEG files made with libjpeg directly, for colour spaces the program never
// writes.  `samples` holds width * height * components bytes, row by row.
enum class JpegSpace { Grayscale, Rgb, Cmyk, Ycck };
QByteArray encodeJpegSamples(QSize size, JpegSpace space, const std::vector<std::uint8_t>& samples,
                             bool adobeMarker = true, int quality = 100);

// Offsets of JPEG markers (the 0xFF byte) of the given code in `jpeg`.
std::vector<qsizetype> markerOffsets(const QByteArray& jpeg, std::uint8_t code);

// `jpeg` with the picture size its frame header declares replaced.
QByteArray withDeclaredSize(QByteArray jpeg, int width, int height);

// A minimal bitmap file: 14-byte file header, 40-byte info header, palette of
// 2^bits entries for bits <= 8, then `pixelBytes` of pixel data.  The
// declared height is written as given (negative = top-down).
QByteArray bitmapFile(int width, int height, int bits, const QByteArray& pixelBytes);

// A bitmap file of any form, put together byte by byte: the file header, an
// info header of `headerBytes` (12: OS/2 1.x with 16-bit sizes; 16 to 124:
// the fields up to that size, the rest of a larger header zero), the bit
// fields (in the header from 52 bytes on, the 64-byte OS/2 header aside;
// else after it), the palette as the file holds it, `gap` bytes of 0x55,
// then the pixel data.
struct BitmapLayout {
    int headerBytes = 40;
    int width = 0;
    int height = 0;                    // negative: stored top down
    int bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks;  // written as given
    QByteArray palette;
    int gap = 0;
    std::int64_t offset = -1;          // the pixel offset to write; -1: where the pixels are
};
QByteArray bitmapBytes(const BitmapLayout& layout, const QByteArray& pixels);

// Palette entries as a file holds them: blue, green, red (, 0 for 4-byte
// entries), of the given colours.
QByteArray paletteBytes(const std::vector<QRgb>& colours, int entryBytes = 4);

std::uint32_t readLittle32(const QByteArray& bytes, qsizetype at);
std::uint16_t readLittle16(const QByteArray& bytes, qsizetype at);
