// The program's own bitmap decoder on bitmaps put together byte by byte:
// every header form, palettes shorter and longer than the depth needs, bit
// fields of any width, the run-length encodings and broken data.  Expected
// pixels are worked out by hand (or looked up in the fixture's palette).

#include "imaging/BmpReader.h"
#include "imaging/ReducedBmp.h"

#include "ImagingFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;
using Rows = std::vector<std::vector<Rgb>>;  // the top row first

DecodedPicture decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readBmp(buffer);
}

Rows pixelsOf(const QImage& image)
{
    Rows rows;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        rows.emplace_back();
        for (int x = 0; x < image.width(); ++x)
            rows.back().push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    }
    return rows;
}

// Decodes `bytes` and expects exactly `expected`, both as the viewer reads
// the bitmap and as the grid reads it at its own size.
void expectPicture(const QByteArray& bytes, const Rows& expected)
{
    const DecodedPicture decoded = decode(bytes);
    ASSERT_EQ(decoded.status, LoadStatus::Loaded) << decoded.problem.toStdString();
    ASSERT_EQ(decoded.image.format(), QImage::Format_RGB888);
    const QSize size(int(expected.front().size()), int(expected.size()));
    EXPECT_EQ(decoded.fullSize, size);
    EXPECT_EQ(pixelsOf(decoded.image), expected);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage scratch;
    const DecodedPicture thumbnail = readBmpReduced(buffer, [](QSize full) { return full; }, scratch);
    ASSERT_EQ(thumbnail.status, LoadStatus::Loaded);
    EXPECT_EQ(pixelsOf(thumbnail.image), expected);
}

QByteArray data(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

// ---------------------------------------------------------------------------
// Every header form

const std::vector<QRgb> kFour = {qRgb(10, 20, 30), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};

// 5 x 3 palette indexes, the top row first.
const std::vector<std::vector<int>> kIndexes = {{0, 1, 2, 3, 0}, {1, 2, 3, 0, 1}, {3, 3, 2, 1, 0}};

Rows colouredBy(const std::vector<std::vector<int>>& indexes, const std::vector<QRgb>& palette)
{
    Rows rows;
    for (const std::vector<int>& line : indexes) {
        rows.emplace_back();
        for (const int index : line) {
            const QRgb colour = index < int(palette.size()) ? palette[size_t(index)] : qRgb(0, 0, 0);
            rows.back().push_back({qRed(colour), qGreen(colour), qBlue(colour)});
        }
    }
    return rows;
}

// The 8-bit rows of kIndexes as stored, padded to 8 bytes.
QByteArray eightBitRows(bool bottomUp)
{
    QByteArray pixels;
    for (size_t i = 0; i < kIndexes.size(); ++i) {
        const std::vector<int>& line = kIndexes[bottomUp ? kIndexes.size() - 1 - i : i];
        for (const int index : line)
            pixels.append(char(index));
        pixels.append(QByteArray(3, '\0'));
    }
    return pixels;
}

struct HeaderCase {
    const char* what;
    BitmapLayout layout;
};

TEST(BitmapDecoder, EveryHeaderFormReadsTheSamePicture)
{
    const QByteArray four = paletteBytes(kFour);
    const QByteArray fourOs2 = paletteBytes(kFour, 3);
    const HeaderCase cases[] = {
        // OS/2 1.x names no palette size: the pixel offset tells it is 4 colours.
        {"OS/2 1.x, 12 bytes", {12, 5, 3, 8, 0, 0, {}, fourOs2}},
        {"OS/2 2.x, 16 bytes", {16, 5, 3, 8, 0, 0, {}, four}},
        {"OS/2 2.x, 64 bytes", {64, 5, 3, 8, 0, 4, {}, four}},
        {"Windows, 40 bytes", {40, 5, 3, 8, 0, 4, {}, four}},
        {"Windows, 40 bytes, top down", {40, 5, -3, 8, 0, 4, {}, four}},
        {"Windows, 52 bytes", {52, 5, 3, 8, 0, 4, {}, four}},
        {"Windows, 56 bytes", {56, 5, 3, 8, 0, 4, {}, four}},
        {"Windows, 108 bytes", {108, 5, 3, 8, 0, 4, {}, four}},
        {"Windows, 124 bytes, top down", {124, 5, -3, 8, 0, 4, {}, four}},
        {"66 bytes, read for the fields it holds", {66, 5, 3, 8, 0, 4, {}, four}},
        {"bytes between the palette and the pixels", {40, 5, 3, 8, 0, 4, {}, four, 7}},
        {"pixel offset 0: the pixels follow the palette", {40, 5, 3, 8, 0, 4, {}, four, 0, 0}},
        {"pixel offset at the palette's start", {40, 5, 3, 8, 0, 4, {}, four, 0, 54}},
        {"no colour count: 256 colours, cut short by the pixel offset", {40, 5, 3, 8, 0, 0, {}, four}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectPicture(bitmapBytes(c.layout, eightBitRows(c.layout.height > 0)), colouredBy(kIndexes, kFour));
    }
}

TEST(BitmapDecoder, PalettesShorterOrLongerThanTheDepthNeeds)
{
    // One colour at 1 bit: index 1 is black.  Rows 0b01000000 and 0b10000000.
    expectPicture(bitmapBytes({40, 2, 2, 1, 0, 1, {}, paletteBytes({qRgb(0, 128, 255)})},
                              data({0x80, 0, 0, 0, 0x40, 0, 0, 0})),
                  {{{0, 128, 255}, {0, 0, 0}}, {{0, 0, 0}, {0, 128, 255}}});
    // Three colours at 8 bits: index 200 is black.
    expectPicture(bitmapBytes({40, 4, 1, 8, 0, 3, {}, paletteBytes({kFour[0], kFour[1], kFour[2]})},
                              data({0, 1, 2, 200})),
                  {{{10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 0}}});
    // 300 colours at 8 bits: the first 256 are the palette.
    std::vector<QRgb> many(300, qRgb(1, 2, 3));
    many[255] = qRgb(255, 254, 253);
    many[256] = qRgb(9, 9, 9);
    expectPicture(bitmapBytes({40, 2, 1, 8, 0, 300, {}, paletteBytes(many)}, data({255, 0, 0, 0})),
                  {{{255, 254, 253}, {1, 2, 3}}});
    // 2 bits, four colours, the leftmost pixel in the high bits: 0b00011011.
    expectPicture(bitmapBytes({40, 4, 1, 2, 0, 4, {}, paletteBytes(kFour)}, data({0x1b, 0, 0, 0})),
                  colouredBy({{0, 1, 2, 3}}, kFour));
    // 4 bits: 0x12, 0x30.
    expectPicture(bitmapBytes({40, 3, 1, 4, 0, 4, {}, paletteBytes(kFour)}, data({0x12, 0x30, 0, 0})),
                  colouredBy({{1, 2, 3}}, kFour));
}

// ---------------------------------------------------------------------------
// Bit fields

struct FieldCase {
    const char* what;
    int bits;
    int headerBytes;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;  // red, green, blue (, alpha)
    std::vector<std::uint32_t> pixels;
    std::vector<Rgb> expected;
};

QByteArray storedPixels(int bits, const std::vector<std::uint32_t>& pixels)
{
    QByteArray row;
    for (const std::uint32_t pixel : pixels) {
        for (int i = 0; i < bits / 8; ++i)
            row.append(char(pixel >> (8 * i)));
    }
    while (row.size() % 4 != 0)
        row.append('\0');
    return row;
}

TEST(BitmapDecoder, BitFieldsOfAnyWidthScaleExactly)
{
    // A channel of n bits with value v shows v × 255 / (2^n − 1), rounded.
    const FieldCase cases[] = {
        {"16 bits without fields: 5-5-5, the top bit unused", 16, 40, 0, {},
         {0x7fff, 0x0000, 0xc210, 0x0001},
         {{255, 255, 255}, {0, 0, 0}, {132, 132, 132}, {0, 0, 8}}},
        {"5-6-5", 16, 40, 3, {0xf800, 0x07e0, 0x001f}, {0xffff, 0x0820, 0xf800},
         {{255, 255, 255}, {8, 4, 0}, {255, 0, 0}}},
        {"3-10-3, green wider than 8 bits", 16, 40, 3, {0x0038, 0xffc0, 0x0007}, {0x8027}, {{146, 128, 255}}},
        {"1-9-2 and 4 bits of alpha, whatever the alpha", 16, 124, 3, {0x0800, 0x01ff, 0x0600, 0xf000},
         {0xfd00, 0x0d00}, {{255, 128, 170}, {255, 128, 170}}},
        {"a channel of no bits is 0", 16, 40, 3, {0xff00, 0x00ff, 0}, {0x12ab}, {{18, 171, 0}}},
        {"10-10-10 and 2 bits of alpha", 32, 124, 3, {0x3ff00000, 0x000ffc00, 0x000003ff, 0xc0000000},
         {0xfff80001}, {{255, 128, 0}}},
        {"11-11-10", 32, 40, 3, {0xffe00000, 0x001ffc00, 0x000003ff}, {0xfff00000 | 1024 << 10}, {{255, 128, 0}}},
        {"7-18-7", 32, 40, 3, {0xfe000000, 0x01ffff80, 0x0000007f}, {0x02ffffc0}, {{2, 127, 129}}},
        {"alpha bit fields after a 40-byte header", 32, 40, 6, {0xff000000, 0x0000ff00, 0x000000ff, 0x00ff0000},
         {0x11aa2233}, {{0x11, 0x22, 0x33}}},
        {"fields in a 52-byte header", 32, 52, 3, {0xff000000, 0x0000ff00, 0x000000ff}, {0x4000c080},
         {{0x40, 0xc0, 0x80}}},
        {"fields in a 56-byte header", 32, 56, 3, {0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000}, {0x80332211},
         {{0x11, 0x22, 0x33}}},
        {"a header's fields unused without the compression that names them", 32, 124, 0,
         {0x000000ff, 0x0000ff00, 0x00ff0000, 0}, {0xff112233}, {{0x11, 0x22, 0x33}}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        BitmapLayout layout{c.headerBytes, int(c.pixels.size()), 1, c.bits, c.compression};
        layout.masks = c.masks;
        expectPicture(bitmapBytes(layout, storedPixels(c.bits, c.pixels)), {c.expected});
    }
}

// ---------------------------------------------------------------------------
// Run-length encoding

const std::vector<QRgb> kRunColours = {qRgb(9, 9, 9), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};

TEST(BitmapDecoder, RunLengthEncodedEightBits)
{
    // The bottom row first.
    const QByteArray runs = data({
        0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x02, 0x00,  // 1 1 1, then 2 3 2 as stored (padded)
        0x00, 0x00,                                      // end of line
        0x02, 0x03, 0x00, 0x02, 0x01, 0x01,              // 3 3, then 1 right and 1 row on
        0x02, 0x02, 0x00, 0x00,                          // 2 2 from column 3, end of line
        0x0a, 0x01,                                      // ten 1s, cut at the row's end
        0x00, 0x01,                                      // end of the bitmap
    });
    const BitmapLayout layout{40, 6, 4, 8, 1, 4, {}, paletteBytes(kRunColours)};
    // What the data never sets is palette colour 0.
    expectPicture(bitmapBytes(layout, runs), colouredBy({{1, 1, 1, 1, 1, 1},
                                                       {0, 0, 0, 2, 2, 0},
                                                       {3, 3, 0, 0, 0, 0},
                                                       {1, 1, 1, 2, 3, 2}},
                                                      kRunColours));
}

TEST(BitmapDecoder, RunLengthEncodedFourBits)
{
    const QByteArray runs = data({
        0x05, 0x12, 0x00, 0x00,                    // 1 2 1 2 1, end of line
        0x00, 0x05, 0x31, 0x23, 0x10, 0x00,        // 3 1 2 3 1 as stored (3 bytes, padded)
        0x00, 0x01,                                // end of the bitmap
    });
    const BitmapLayout layout{40, 6, 2, 4, 2, 4, {}, paletteBytes(kRunColours)};
    expectPicture(bitmapBytes(layout, runs), colouredBy({{3, 1, 2, 3, 1, 0}, {1, 2, 1, 2, 1, 0}}, kRunColours));
}

TEST(BitmapDecoder, RunLengthEncodedTwentyFourBits)
{
    const QByteArray runs = data({
        0x02, 0x10, 0x20, 0x30, 0x00, 0x00,                                 // two of one colour, end of line
        0x00, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x00,                        // three as stored (9 bytes, padded)
        0x00, 0x01,
    });
    for (const int headerBytes : {40, 64}) {
        SCOPED_TRACE(headerBytes);
        expectPicture(bitmapBytes({headerBytes, 3, 2, 24, 4}, runs),
                      {{{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}, {{0x30, 0x20, 0x10}, {0x30, 0x20, 0x10}, {0, 0, 0}}});
    }
}

// ---------------------------------------------------------------------------
// Broken data

TEST(BitmapDecoder, WhatTheDataLacksIsColourZeroOrBlack)
{
    // Runs that stop after the first row (no end of line, no end of bitmap).
    expectPicture(bitmapBytes({40, 3, 2, 8, 1, 4, {}, paletteBytes(kRunColours)}, data({0x03, 0x02})),
                  colouredBy({{0, 0, 0}, {2, 2, 2}}, kRunColours));
    // A delta beyond the last row ends the picture.
    expectPicture(bitmapBytes({40, 2, 2, 8, 1, 4, {}, paletteBytes(kRunColours)},
                              data({0x01, 0x03, 0x00, 0x02, 0x00, 0x09, 0x02, 0x01})),
                  colouredBy({{0, 0}, {3, 0}}, kRunColours));
    // 24 bits, 2 x 2: the top row ends after one pixel and a byte of the next.
    expectPicture(bitmapBytes({40, 2, 2, 24}, data({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10})),
                  {{{9, 8, 7}, {0, 0, 10}}, {{3, 2, 1}, {6, 5, 4}}});
}

TEST(BitmapDecoder, RefusesWhatItDoesNotRead)
{
    const QByteArray pixels(64, '\0');
    QByteArray array = bitmapBytes({40, 4, 4, 24}, pixels);
    array[1] = 'A';  // an OS/2 bitmap array
    QByteArray twoPlanes = bitmapBytes({40, 4, 4, 24}, pixels);
    twoPlanes[26] = 2;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a bitmap array", array},
        {"two planes", twoPlanes},
        {"3 bits per pixel", bitmapBytes({40, 4, 4, 3}, pixels)},
        {"64 bits per pixel", bitmapBytes({40, 4, 4, 64}, pixels)},
        {"JPEG inside", bitmapBytes({124, 4, 4, 0, 4}, pixels)},
        {"PNG inside", bitmapBytes({124, 4, 4, 0, 5}, pixels)},
        {"Huffman coding", bitmapBytes({64, 4, 4, 1, 3, 2, {}, paletteBytes({0, 0xffffff})}, pixels)},
        {"RLE8 at 4 bits", bitmapBytes({40, 4, 4, 4, 1, 16, {}, paletteBytes(std::vector<QRgb>(16))}, pixels)},
        {"CMYK", bitmapBytes({40, 4, 4, 32, 11}, pixels)},
        {"a 13-byte header", bitmapBytes({13, 4, 4, 24}, pixels)},
        {"a 200-byte header", bitmapBytes({200, 4, 4, 24}, pixels)},
        {"no width", bitmapBytes({40, 0, 4, 24}, pixels)},
        {"a negative width", bitmapBytes({40, -4, 4, 24}, pixels)},
        {"no height", bitmapBytes({40, 4, 0, 24}, pixels)},
        {"a million colours in 1 KB", bitmapBytes({40, 4, 4, 8, 0, 1000000}, QByteArray(1024, '\0'))},
        {"the file ends in the header", bitmapBytes({40, 4, 4, 24}, pixels).left(40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPicture decoded = decode(c.bytes);
        EXPECT_EQ(decoded.status, LoadStatus::NotDecodable);
        EXPECT_TRUE(decoded.image.isNull());
        EXPECT_FALSE(decoded.problem.isEmpty());
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage scratch;
        EXPECT_EQ(readBmpReduced(buffer, [](QSize) { return QSize(2, 2); }, scratch).status, LoadStatus::NotDecodable);
    }
}

} // namespace
