// Thumbnails of uncompressed bitmaps read row by row: the same pixels as the
// whole bitmap read by Qt and reduced, and every bitmap it does not take left
// to the whole read untouched.

#include "imaging/BmpReader.h"
#include "imaging/BmpRowReader.h"
#include "imaging/NearestScale.h"
#include "imaging/PictureFileErrors.h"
#include "imaging/ReducedBmp.h"

#include "ImagingFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void put16(QByteArray& bytes, std::uint32_t value)
{
    bytes.append(char(value & 0xff)).append(char(value >> 8 & 0xff));
}

void put32(QByteArray& bytes, std::uint32_t value)
{
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
}

struct BitmapShape {
    int headerBytes = 40;        // 12, 40, 108 or 124
    int width = 0;
    int height = 0;              // negative: stored top down
    int bits = 24;
    int paletteEntries = 0;      // entries written (and declared when coloursUsed is set)
    std::uint32_t coloursUsed = 0;
    std::uint32_t compression = 0;
    std::uint32_t extraGap = 0;  // bytes between the palette and the pixels
};

int rowBytesOf(int width, int bits)
{
    return (width * bits + 31) / 32 * 4;
}

// A bitmap file of `shape` with the given palette (entries as the file holds
// them) and pixel rows, put together byte by byte.
QByteArray bitmapBytes(const BitmapShape& shape, const QByteArray& palette, const QByteArray& pixels)
{
    const std::uint32_t offset = 14 + shape.headerBytes + palette.size() + shape.extraGap;
    QByteArray bytes("BM");
    put32(bytes, offset + std::uint32_t(pixels.size()));
    put32(bytes, 0);
    put32(bytes, offset);
    put32(bytes, std::uint32_t(shape.headerBytes));
    if (shape.headerBytes == 12) {
        put16(bytes, std::uint32_t(shape.width));
        put16(bytes, std::uint32_t(shape.height));
        put16(bytes, 1);
        put16(bytes, std::uint32_t(shape.bits));
    } else {
        put32(bytes, std::uint32_t(shape.width));
        put32(bytes, std::uint32_t(shape.height));
        put16(bytes, 1);
        put16(bytes, std::uint32_t(shape.bits));
        put32(bytes, shape.compression);
        put32(bytes, std::uint32_t(pixels.size()));
        put32(bytes, 2835);
        put32(bytes, 2835);
        put32(bytes, shape.coloursUsed);
        put32(bytes, 0);
        // The later headers' colour masks, colour space and so on: zero.
        bytes.append(QByteArray(shape.headerBytes - 40, '\0'));
    }
    bytes.append(palette);
    bytes.append(QByteArray(int(shape.extraGap), '\x55'));
    bytes.append(pixels);
    return bytes;
}

// A palette of random colours as the file holds it (3 or 4 bytes an entry).
QByteArray randomPalette(int entries, int entryBytes, std::uint32_t seed)
{
    const QByteArray colours = randomBytes(entries * 3, seed);
    QByteArray palette;
    for (int i = 0; i < entries; ++i) {
        palette.append(colours.mid(i * 3, 3));
        if (entryBytes == 4)
            palette.append('\0');
    }
    return palette;
}

QByteArray randomBitmap(BitmapShape shape, std::uint32_t seed)
{
    if (shape.bits <= 8 && shape.paletteEntries == 0)
        shape.paletteEntries = 1 << shape.bits;
    const QByteArray palette = shape.bits <= 8
        ? randomPalette(shape.paletteEntries, shape.headerBytes == 12 ? 3 : 4, seed + 1)
        : QByteArray();
    return bitmapBytes(shape, palette, randomBytes(rowBytesOf(shape.width, shape.bits) * std::abs(shape.height), seed));
}

DecodedPicture wholeRead(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readBmp(buffer);
}

std::optional<DecodedPicture> rowRead(const QByteArray& bytes, QSize target, qint64* positionAfter = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::optional<DecodedPicture> result = readBmpRowsReduced(buffer, [target](QSize) { return target; });
    if (positionAfter)
        *positionAfter = buffer.pos();
    return result;
}

struct DepthCase {
    const char* label;
    BitmapShape shape;
    QSize target;
};

TEST(BitmapRows, EveryDepthAndDirectionGivesTheWholeReadReduced)
{
    const DepthCase cases[] = {
        {"1 bit", {40, 77, 31, 1}, {50, 20}},
        {"1 bit, top down", {40, 77, -31, 1}, {50, 20}},
        {"1 bit, two colours declared", {40, 64, 9, 1, 2, 2}, {13, 9}},
        {"4 bits", {40, 91, 40, 4}, {30, 13}},
        {"4 bits, top down", {40, 91, -40, 4}, {31, 14}},
        {"8 bits", {40, 130, 70, 8}, {65, 35}},
        {"8 bits, top down", {40, 130, -70, 8}, {132, 71}},
        {"16 bits", {40, 100, 50, 16}, {33, 17}},
        {"16 bits, top down", {40, 100, -50, 16}, {33, 17}},
        {"24 bits", {40, 161, 121, 24}, {132, 99}},
        {"24 bits, top down", {40, 161, -121, 24}, {132, 99}},
        {"24 bits, enlarged", {40, 7, 5, 24}, {30, 21}},
        {"24 bits, one row and column", {40, 1, 1, 24}, {1, 1}},
        {"32 bits (unused byte random)", {40, 60, 45, 32}, {40, 30}},
        {"32 bits, top down", {40, 60, -45, 32}, {40, 30}},
        {"24 bits, 108-byte header", {108, 90, 60, 24}, {45, 30}},
        {"24 bits, 124-byte header, top down", {124, 90, -60, 24}, {45, 30}},
        {"32 bits, 124-byte header", {124, 50, 50, 32}, {25, 25}},
        {"16 bits, 108-byte header", {108, 50, 30, 16}, {25, 15}},
        {"OS/2 header, 8 bits", {12, 70, 30, 8}, {35, 15}},
        {"OS/2 header, 1 bit", {12, 33, 33, 1}, {11, 11}},
        {"OS/2 header, 24 bits", {12, 70, 30, 24}, {35, 15}},
        {"8 bits, pixels further on", {40, 20, 20, 8, 0, 0, 0, 37}, {7, 7}},
    };
    std::uint32_t seed = 100;
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray bytes = randomBitmap(c.shape, ++seed);
        const DecodedPicture whole = wholeRead(bytes);
        ASSERT_EQ(whole.status, LoadStatus::Loaded);
        qint64 positionAfter = -1;
        const std::optional<DecodedPicture> rows = rowRead(bytes, c.target, &positionAfter);
        ASSERT_TRUE(rows.has_value()) << "the bitmap was left to the whole read";
        EXPECT_EQ(rows->status, LoadStatus::Loaded);
        EXPECT_EQ(rows->fullSize, whole.fullSize);
        EXPECT_EQ(rows->image.format(), QImage::Format_RGB888);
        EXPECT_EQ(rows->image, scaleNearest(whole.image, c.target));
        EXPECT_EQ(positionAfter, 0);
    }
}

TEST(BitmapRows, EverySixteenBitValueWidensAsTheWholeReadDoes)
{
    // 256 x 128 pixels: each of the 32768 five-bit colour triples once, half
    // of them with the unused top bit set.
    QByteArray pixels;
    for (std::uint32_t value = 0; value < 32768; ++value)
        put16(pixels, value | (value % 2 ? 0x8000 : 0));
    const QByteArray bytes = bitmapBytes({40, 256, 128, 16}, {}, pixels);
    const DecodedPicture whole = wholeRead(bytes);
    ASSERT_EQ(whole.status, LoadStatus::Loaded);
    const std::optional<DecodedPicture> rows = rowRead(bytes, {256, 128});
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->image, whole.image.convertToFormat(QImage::Format_RGB888));
    // The top row of a bottom-up bitmap is its last: values 32512 and up.
    // 32767 is 31, 31, 31 and widens to 248 each.
    EXPECT_EQ(rows->image.pixelColor(255, 0), QColor(248, 248, 248));
    EXPECT_EQ(rows->image.pixelColor(0, 127), QColor(0, 0, 0));
}

TEST(BitmapRows, LeavesEveryOtherBitmapToTheWholeRead)
{
    const QByteArray good = randomBitmap({40, 40, 30, 24}, 7);
    QByteArray shortPixels = good;
    shortPixels.chop(1);
    QByteArray wrongPlanes = good;
    wrongPlanes[26] = 2;
    const QByteArray outsidePalette =
        bitmapBytes({40, 10, 4, 8, 3, 3}, randomPalette(3, 4, 9), QByteArray(40, char(200)));
    BitmapShape insideHeaders{40, 8, 8, 24};
    QByteArray pixelsInHeader = randomBitmap(insideHeaders, 11);
    pixelsInHeader[10] = 40;  // the pixel data would start inside the header
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"run-length encoded 8 bits", randomBitmap({40, 16, 16, 8, 0, 0, 1}, 3)},
        {"bit fields", randomBitmap({40, 16, 16, 16, 0, 0, 3}, 4)},
        {"embedded JPEG", randomBitmap({40, 16, 16, 24, 0, 0, 4}, 5)},
        {"pixel data one byte short", shortPixels},
        {"two planes", wrongPlanes},
        {"palette index outside the palette", outsidePalette},
        {"palette behind a 108-byte header", randomBitmap({108, 16, 16, 8}, 6)},
        {"OS/2 header stored top down", randomBitmap({12, 16, -16, 24}, 8)},
        {"pixel data inside the headers", pixelsInHeader},
        {"2 bits", randomBitmap({40, 16, 16, 2, 4}, 10)},
        {"only the file header", good.left(14)},
        {"not a bitmap", QByteArray("GIF89a, not a bitmap at all")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        qint64 positionAfter = -1;
        EXPECT_FALSE(rowRead(c.bytes, {8, 8}, &positionAfter).has_value());
        EXPECT_EQ(positionAfter, 0);

        // Through the thumbnail read, such a bitmap gets the whole read's
        // verdict and picture.
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage scratch;
        const DecodedPicture reduced = readBmpReduced(buffer, [](QSize) { return QSize(8, 8); }, scratch);
        const DecodedPicture whole = wholeRead(c.bytes);
        EXPECT_EQ(reduced.status, whole.status);
        if (whole.status == LoadStatus::Loaded)
            EXPECT_EQ(reduced.image, scaleNearest(whole.image, {8, 8}).convertToFormat(QImage::Format_RGB888));
    }
}

TEST(BitmapRows, ReadsOnlyTheKeptRows)
{
    // A 24-bit 200 x 300 bitmap (600 bytes a row) reduced to 20 x 30 keeps
    // every tenth row: 30 rows, 18,000 bytes, besides the first bytes the
    // headers are looked for in (at most 1,162).
    class CountingDevice : public QBuffer {
    public:
        qint64 bytesRead = 0;

    protected:
        qint64 readData(char* data, qint64 maxSize) override
        {
            const qint64 count = QBuffer::readData(data, maxSize);
            bytesRead += std::max<qint64>(count, 0);
            return count;
        }
    };
    const QByteArray bytes = randomBitmap({40, 200, 300, 24}, 21);
    CountingDevice device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const std::optional<DecodedPicture> rows = readBmpRowsReduced(device, [](QSize) { return QSize(20, 30); });
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->image, scaleNearest(wholeRead(bytes).image, {20, 30}));
    EXPECT_LE(device.bytesRead, 30 * 600 + 1162);
}

TEST(BitmapRows, ReadsAFileWithoutMovingIt)
{
    const QByteArray bytes = randomBitmap({40, 200, 300, 8}, 22);
    TempFolder folder;
    QFile file(folder.write("rows.bmp", bytes));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<DecodedPicture> rows = readBmpRowsReduced(file, [](QSize) { return QSize(20, 30); });
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->image, scaleNearest(wholeRead(bytes).image, {20, 30}));
    EXPECT_EQ(file.pos(), 0);
}

TEST(BitmapRows, AReadErrorNamesTheFile)
{
    class FailingFile : public QBuffer {
    public:
        explicit FailingFile(const QByteArray& bytes)
        {
            setData(bytes);
            open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        }

    protected:
        qint64 readData(char* data, qint64 maxSize) override
        {
            if (pos() >= 54) {
                setErrorString(QStringLiteral("simulated read error"));
                return -1;
            }
            return QBuffer::readData(data, std::min<qint64>(maxSize, 54 - pos()));
        }
    };
    FailingFile device(randomBitmap({40, 30, 30, 24}, 31));
    EXPECT_THROW(readBmpRowsReduced(device, [](QSize) { return QSize(10, 10); }), FileReadError);
}

} // namespace
