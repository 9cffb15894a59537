// Thumbnails of bitmaps: the same reading as the whole picture, reduced
// while it reads (only the kept rows of an uncompressed bitmap are read, only
// the kept columns converted), and exactly the whole picture reduced.

#include "imaging/BmpReader.h"
#include "imaging/NearestScale.h"
#include "imaging/PictureFileErrors.h"
#include "imaging/ReducedBmp.h"

#include "ImagingFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// A row of a bitmap fills whole 32-bit words: 77 pixels of 1 bit need 10 bytes and take (77 + 31)
// / 32 * 4 = 12, 161 pixels of 24 bits need 483 and take 484.
int rowBytesOf(int width, int bits)
{
    return (width * bits + 31) / 32 * 4;
}

// A bitmap of random pixels (and a random palette of all the depth can
// address).
QByteArray randomBitmap(BitmapLayout layout, std::uint32_t seed)
{
    // A palette given by the caller stays as it is. The layout was passed by value, so filling it
    // here leaves the caller's copy alone.
    if (layout.bits <= 8 && layout.palette.isEmpty()) {
        // The 12-byte OS/2 header goes with palette entries of 3 bytes, the longer headers with
        // entries of 4, the last byte unused.
        const int entryBytes = layout.headerBytes == 12 ? 3 : 4;
        // Three bytes for each of the 2^bits colours, 768 for 8 bits, so that no random pixel
        // index falls outside the palette. The other seed keeps the colours from repeating the
        // pixel bytes.
        const QByteArray colours = randomBytes(3 << layout.bits, seed + 1);
        for (int i = 0; i < 1 << layout.bits; ++i) {
            layout.palette.append(colours.mid(3 * i, 3));
            if (entryBytes == 4)
                layout.palette.append('\0');
        }
    }
    // The height is negative for a top-down bitmap, but the number of rows is its absolute value.
    return bitmapBytes(layout, randomBytes(rowBytesOf(layout.width, layout.bits) * std::abs(layout.height), seed));
}

// The data has to be set before opening, as QBuffer refuses new data while open. The pointer
// returned is to the caller's buffer, which must outlive its use.
QBuffer* openBuffer(QBuffer& buffer, const QByteArray& bytes)
{
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return &buffer;
}

DecodedPicture wholeRead(const QByteArray& bytes)
{
    QBuffer buffer;
    return readBmp(*openBuffer(buffer, bytes));
}

DecodedPicture reducedRead(const QByteArray& bytes, QSize target, qint64* positionAfter = nullptr)
{
    QBuffer buffer;
    QImage scratch;
    // The target is fixed, so the size handed to the callback is ignored.
    DecodedPicture result = readBmpReduced(*openBuffer(buffer, bytes), [target](QSize) { return target; }, scratch);
    if (positionAfter)
        *positionAfter = buffer.pos();
    return result;
}

struct DepthCase {
    const char* label;
    BitmapLayout layout;
    QSize target;
};

TEST(BitmapRows, EveryDepthAndDirectionGivesTheWholeReadReduced)
{
    // A negative height stores the top row first. Some targets are slightly larger than the
    // bitmap, such as 132 x 71 for 130 x 70, so that a few rows and columns must repeat.
    const DepthCase cases[] = {
        {"1 bit", {40, 77, 31, 1}, {50, 20}},
        {"1 bit, top down", {40, 77, -31, 1}, {50, 20}},
        {"2 bits", {40, 61, 20, 2}, {30, 10}},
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
        {"24 bits, rows of more than a batch", {40, 100000, 3, 24}, {40, 2}},
        {"32 bits (unused byte random)", {40, 60, 45, 32}, {40, 30}},
        {"32 bits, top down", {40, 60, -45, 32}, {40, 30}},
        {"24 bits, 108-byte header", {108, 90, 60, 24}, {45, 30}},
        {"24 bits, 124-byte header, top down", {124, 90, -60, 24}, {45, 30}},
        {"8 bits, 124-byte header", {124, 50, 50, 8}, {25, 25}},
        {"OS/2 header, 8 bits", {12, 70, 30, 8}, {35, 15}},
        {"OS/2 header, 1 bit", {12, 33, 33, 1}, {11, 11}},
        {"OS/2 header, 24 bits", {12, 70, 30, 24}, {35, 15}},
        {"8 bits, pixels further on", {40, 20, 20, 8, 0, 0, {}, {}, 37}, {7, 7}},
        {"32-bit bit fields", {40, 50, 40, 32, 3, 0, {0x3ff00000, 0x000ffc00, 0x000003ff}}, {20, 20}},
        {"16-bit bit fields", {124, 50, 40, 16, 3, 0, {0x0800, 0x01ff, 0x0600, 0xf000}}, {20, 20}},
    };
    std::uint32_t seed = 100;
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray bytes = randomBitmap(c.layout, ++seed);
        const DecodedPicture whole = wholeRead(bytes);
        // Without a whole picture there is nothing to compare with, so a failure here ends the
        // test, later cases included.
        ASSERT_EQ(whole.status, LoadStatus::Loaded) << whole.problem.toStdString();
        // Starts at a value no successful read leaves behind, so the check for 0 below cannot pass
        // by default.
        qint64 positionAfter = -1;
        const DecodedPicture rows = reducedRead(bytes, c.target, &positionAfter);
        EXPECT_EQ(rows.status, LoadStatus::Loaded);
        EXPECT_EQ(rows.fullSize, whole.fullSize);
        EXPECT_EQ(rows.image.format(), QImage::Format_RGB888);
        // Exact equality: the reduced read must pick the very rows and columns that scaleNearest
        // picks, not merely close ones.
        EXPECT_EQ(rows.image, scaleNearest(whole.image, c.target));
        EXPECT_EQ(positionAfter, 0);
        // Qt's reader reads these plain forms right: the whole picture is
        // its picture.
        if (c.layout.bits != 16 && c.layout.bits != 2 && c.layout.compression == 0) {
            QBuffer buffer;
            QImageReader qt(openBuffer(buffer, bytes), "bmp");
            EXPECT_EQ(whole.image, qt.read().convertToFormat(QImage::Format_RGB888));
        }
    }
}

TEST(BitmapRows, EveryFiveBitValueScalesToTheFullRange)
{
    // 256 x 128 pixels: each of the 32768 five-bit colour triples once, half
    // of them with the unused top bit set.
    QByteArray pixels;
    // Odd values carry the top bit: 32767 is stored as 0xffff and must show the same colour as
    // 0x7fff. The low byte goes first, and 256 pixels make 512 bytes, so the rows need no padding.
    for (std::uint32_t value = 0; value < 32768; ++value) {
        const std::uint32_t stored = value | (value % 2 ? 0x8000 : 0);
        pixels.append(char(stored & 0xff)).append(char(stored >> 8));
    }
    const QByteArray bytes = bitmapBytes({40, 256, 128, 16}, pixels);
    const DecodedPicture rows = reducedRead(bytes, {256, 128});
    ASSERT_EQ(rows.status, LoadStatus::Loaded);
    EXPECT_EQ(rows.image, wholeRead(bytes).image);
    // v of 31 shows v × 255 / 31, rounded.
    const auto level = [](std::uint32_t v) { return int((v * 510 + 31) / 62); };
    // The expected level is worked out in whole numbers, with half the divisor added before
    // dividing: 16 gives (8160 + 31) / 62 = 132, for 131.6.
    for (std::uint32_t value = 0; value < 32768; ++value) {
        const int x = int(value % 256);
        const int y = 127 - int(value / 256);  // stored bottom up
        // Red is in the highest five bits, blue in the lowest: 31744, which is 31 << 10, is pure
        // red.
        const QColor expected(level(value >> 10 & 31), level(value >> 5 & 31), level(value & 31));
        ASSERT_EQ(rows.image.pixelColor(x, y), expected) << value;
    }
    // The top row of a bottom-up bitmap is its last: values 32512 and up.
    // 32767 is 31, 31, 31: white.
    EXPECT_EQ(rows.image.pixelColor(255, 0), QColor(255, 255, 255));
    EXPECT_EQ(rows.image.pixelColor(0, 127), QColor(0, 0, 0));
}

TEST(BitmapRows, EveryOtherFormReducesAsTheWholeRead)
{
    const QByteArray good = randomBitmap({40, 40, 30, 24}, 7);
    QByteArray shortPixels = good;
    // Rows take 120 bytes, 3600 in all. The 2600 left hold 21 rows and 80 bytes of the next, so
    // the missing pixels are at the top of this bottom-up picture.
    shortPixels.chop(1000);
    // Runs of random lengths and values, absolute runs and deltas now and then.
    QByteArray runs;
    const QByteArray noise = randomBytes(4000, 9);
    for (int i = 0; i + 4 < noise.size(); i += 4) {
        // The cast matters where char is signed: a negative remainder would match none of the
        // three special choices. The other five of the eight give plain runs of 1 to 30 pixels,
        // never 0, because a zero byte starts an escape.
        const int choice = uchar(noise[i]) % 8;
        if (choice == 0)
            runs.append('\0').append('\2').append(char(uchar(noise[i + 1]) % 5)).append(char(uchar(noise[i + 2]) % 3));
        else if (choice == 1)
            runs.append('\0').append('\0');
        else if (choice == 2)
            runs.append('\0').append('\4').append(noise.mid(i, 4));
        else
            runs.append(char(1 + uchar(noise[i + 1]) % 30)).append(noise[i + 2]);
    }
    // The left() calls keep the 14-byte file header, the 40-byte header and the palette (256 or 16
    // entries of 4 bytes), so that the runs take the place of the random pixels.
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"run-length encoded 8 bits", randomBitmap({40, 60, 50, 8, 1, 0, {}, {}}, 3).left(54 + 1024) + runs},
        {"run-length encoded 4 bits", randomBitmap({40, 60, 50, 4, 2, 0, {}, {}}, 4).left(54 + 64) + runs},
        {"pixel data 1000 bytes short", shortPixels},
        {"palette indexes beyond a palette of 3",
         bitmapBytes({40, 10, 4, 8, 0, 3, {}, randomBytes(12, 9)}, QByteArray(40, char(200)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const DecodedPicture whole = wholeRead(c.bytes);
        ASSERT_EQ(whole.status, LoadStatus::Loaded) << whole.problem.toStdString();
        // Covers reducing, the bitmap's own size and doubling. For the 10 x 4 bitmap, 8 x 8 drops
        // columns and repeats rows at once.
        for (const QSize target : {QSize(8, 8), QSize(23, 17), whole.fullSize, whole.fullSize * 2}) {
            const DecodedPicture reduced = reducedRead(c.bytes, target);
            EXPECT_EQ(reduced.status, LoadStatus::Loaded);
            EXPECT_EQ(reduced.image, scaleNearest(whole.image, target));
        }
    }
}

TEST(BitmapRows, ReadsOnlyTheKeptRows)
{
    // A 24-bit 200 x 300 bitmap (600 bytes a row) reduced to 20 x 30 keeps
    // every tenth row: 30 rows, 18,000 bytes, besides the first bytes the
    // headers are looked for in (at most 1,178).
    class CountingDevice : public QBuffer {
    public:
        qint64 bytesRead = 0;

    protected:
        qint64 readData(char* data, qint64 maxSize) override
        {
            const qint64 count = QBuffer::readData(data, maxSize);
            // A failed read returns -1, which must not lower the count.
            bytesRead += std::max<qint64>(count, 0);
            return count;
        }
    };
    const QByteArray bytes = randomBitmap({40, 200, 300, 24}, 21);
    CountingDevice device;
    device.setData(bytes);
    // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so the count shows
    // what the reader asked for.
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImage scratch;
    const DecodedPicture rows = readBmpReduced(device, [](QSize) { return QSize(20, 30); }, scratch);
    ASSERT_EQ(rows.status, LoadStatus::Loaded);
    EXPECT_EQ(rows.image, scaleNearest(wholeRead(bytes).image, {20, 30}));
    // At most 19,178 bytes, where the pixels alone take 180,000: reading through the skipped rows
    // instead of seeking past them would fail here.
    EXPECT_LE(device.bytesRead, 30 * 600 + 1178);
}

TEST(BitmapRows, ReadsAFileWithoutMovingIt)
{
    const QByteArray bytes = randomBitmap({40, 200, 300, 8}, 22);
    TempFolder folder;
    // The folder is declared before the file, so the file is closed before the folder object is
    // destroyed.
    QFile file(folder.write("rows.bmp", bytes));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QImage scratch;
    const DecodedPicture rows = readBmpReduced(file, [](QSize) { return QSize(20, 30); }, scratch);
    ASSERT_EQ(rows.status, LoadStatus::Loaded);
    EXPECT_EQ(rows.image, scaleNearest(wholeRead(bytes).image, {20, 30}));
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
            // Past the headers and the palette.
            if (pos() >= 1200) {
                setErrorString(QStringLiteral("simulated read error"));
                // An error, not an end of data: pixel data that merely ends early still loads, as
                // the case 1000 bytes short shows, while a failing device must throw.
                return -1;
            }
            // A read that would cross byte 1200 is cut off there, so the bytes before it arrive
            // and the next read fails. With 8 bits the palette ends at 54 + 1024 = 1078, so the
            // failure falls among the pixels.
            return QBuffer::readData(data, std::min<qint64>(maxSize, 1200 - pos()));
        }
    };
    QImage scratch;
    for (const QByteArray& bytes : {randomBitmap({40, 30, 30, 24}, 31), randomBitmap({40, 30, 30, 8, 1}, 32)}) {
        FailingFile device(bytes);
        EXPECT_THROW(readBmpReduced(device, [](QSize) { return QSize(10, 10); }, scratch), FileReadError);
        // A fresh device starts at position 0, wherever the read that threw left the first one.
        FailingFile again(bytes);
        EXPECT_THROW(readBmp(again), FileReadError);
    }
}

} // namespace
