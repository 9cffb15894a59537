/*
 * Checks the bitmap writer and reader against each other, against Qt's own BMP code and against
 * bytes worked out by hand. Pictures go through encodeBmp, whose bytes are then read at fixed
 * header offsets, or through writeBmp into a temporary folder and back through Picture::load. For
 * the reading tests the files come from QImageWriter or are put together from raw pixels instead.
 * The parameterised tests take their cases from small structs, each with a PrintTo that names the
 * case in failure messages. Tests share no state: each builds its own pictures and folder, so they
 * run in any order.
 */
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileErrors.h"

#include "ImagingFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// ---------------------------------------------------------------------------
// The bitmap writer's file layout

struct LayoutCase {
    int width;
    int height;
    // Three bytes a pixel, rounded up to a multiple of four: 5 pixels need 15 bytes and take 16, 4
    // pixels need 12 and take 12.
    int stride; // bytes per row in the file
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as LayoutCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height;
}

class BitmapLayout : public ::testing::TestWithParam<LayoutCase> {};

// Walks the encoded bytes in file order: size, header fields, then each row with its padding. The
// expected values come from the case and the source picture, so the reader plays no part and
// cannot hide a mistake in the writer.
TEST_P(BitmapLayout, Uncompressed24BitBottomUpPaddedRows)
{
    const LayoutCase& c = GetParam();
    const QImage picture = noisyPicture({c.width, c.height}, 17);
    const QByteArray bmp = encodeBmp(picture);

    // A 14-byte file header, a 40-byte info header and no palette make 54 bytes; 5 x 3 then gives
    // 54 + 16 × 3 = 102. The size is asserted because the loops below index into the rows and
    // would run past the end of a shorter array.
    ASSERT_EQ(bmp.size(), 54 + c.stride * c.height);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(readLittle32(bmp, 2), std::uint32_t(bmp.size()));
    EXPECT_EQ(readLittle32(bmp, 6), 0u);
    EXPECT_EQ(readLittle32(bmp, 10), 54u);
    EXPECT_EQ(readLittle32(bmp, 14), 40u);
    EXPECT_EQ(readLittle32(bmp, 18), std::uint32_t(c.width));
    EXPECT_EQ(readLittle32(bmp, 22), std::uint32_t(c.height)); // positive: bottom-up
    EXPECT_EQ(readLittle16(bmp, 26), 1);
    EXPECT_EQ(readLittle16(bmp, 28), 24);
    EXPECT_EQ(readLittle32(bmp, 30), 0u); // BI_RGB
    EXPECT_EQ(readLittle32(bmp, 34), std::uint32_t(c.stride * c.height));
    EXPECT_EQ(readLittle32(bmp, 46), 0u); // no palette

    for (int fileRow = 0; fileRow < c.height; ++fileRow) {
        // The file starts with the bottom row: at height 3, file row 0 is y = 2 and file row 2 is
        // y = 0.
        const int y = c.height - 1 - fileRow;
        const qsizetype rowAt = 54 + qsizetype(fileRow) * c.stride;
        for (int x = 0; x < c.width; ++x) {
            const QColor color = picture.pixelColor(x, y);
            // Pixels are stored blue, green, red. The cast to uchar matters where char is signed:
            // a stored 200 would otherwise compare as -56.
            ASSERT_EQ(uchar(bmp[rowAt + 3 * x]), color.blue()) << x << "," << y;
            ASSERT_EQ(uchar(bmp[rowAt + 3 * x + 1]), color.green()) << x << "," << y;
            ASSERT_EQ(uchar(bmp[rowAt + 3 * x + 2]), color.red()) << x << "," << y;
        }
        // Starts at the first byte after the pixels: at width 5 only byte 15 is padding, at width
        // 4 the loop does not run.
        for (qsizetype pad = 3 * c.width; pad < c.stride; ++pad)
            EXPECT_EQ(bmp[rowAt + pad], '\0') << "padding of file row " << fileRow;
    }
}

// The widths cover each possible padding: 4 and 640 need none, 1, 5 and 17 need one byte, 2 needs
// two and 3 needs three.
INSTANTIATE_TEST_SUITE_P(Sizes, BitmapLayout,
                         ::testing::Values(LayoutCase{1, 1, 4}, LayoutCase{2, 3, 8}, LayoutCase{3, 2, 12},
                                           LayoutCase{4, 1, 12}, LayoutCase{5, 3, 16}, LayoutCase{17, 9, 52},
                                           LayoutCase{640, 2, 1920}));

// ---------------------------------------------------------------------------
// Writing and reading back

struct BitmapRoundTripCase {
    // Also becomes the end of the test's name through the generator below, so it must be unique
    // and hold only letters, digits and underscores.
    const char* what;
    QImage::Format format;
};

void PrintTo(const BitmapRoundTripCase& c, std::ostream* os)
{
    *os << c.what;
}

class BitmapRoundTrip : public ::testing::TestWithParam<BitmapRoundTripCase> {};

TEST_P(BitmapRoundTrip, PixelsComeBackExactly)
{
    // Converting comes first, so colours lost to a palette or to grey are already gone from
    // `source`. What is compared later is the writing and reading alone, which must be exact.
    const QImage source = noisyPicture({17, 9}, 21).convertToFormat(GetParam().format);
    TempFolder folder;
    const QString path = folder.file("copy.bmp");
    writeBmp(path, source);

    Picture picture;
    ASSERT_EQ(picture.load(path), LoadStatus::Loaded) << picture.problem().toStdString();
    EXPECT_EQ(picture.kind(), Picture::Kind::Bitmap);
    EXPECT_EQ(picture.size(), QSize(17, 9));
    EXPECT_EQ(picture.image().format(), QImage::Format_RGB888);
    EXPECT_EQ(compare(picture.image(), source.convertToFormat(QImage::Format_RGB888)).largest, 0);

    // Qt reads the file as the same picture.
    QImage byQt;
    // A second, independent reader: an error that the writer and the program's reader had in
    // common, such as swapped channels, would cancel out above but show here.
    ASSERT_TRUE(byQt.load(path, "BMP"));
    EXPECT_EQ(compare(byQt, source.convertToFormat(QImage::Format_RGB888)).largest, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapRoundTrip,
                         ::testing::Values(BitmapRoundTripCase{"RGB888", QImage::Format_RGB888},
                                           BitmapRoundTripCase{"RGB32", QImage::Format_RGB32},
                                           BitmapRoundTripCase{"ARGB32", QImage::Format_ARGB32},
                                           BitmapRoundTripCase{"Indexed8", QImage::Format_Indexed8},
                                           BitmapRoundTripCase{"Grayscale8", QImage::Format_Grayscale8}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(BitmapWrite, SixteenBitsWithTheirOwnMasks)
{
    QImage picture(3, 1, QImage::Format_RGB888);
    picture.setPixelColor(0, 0, QColor(255, 255, 255));
    picture.setPixelColor(1, 0, QColor(8, 4, 0));
    picture.setPixelColor(2, 0, QColor(132, 132, 132));
    // c × (2^n − 1) / 255, rounded: 8 → 1 of 31, 4 → 1 of 63, 132 → 16 of 31
    // and 33 of 63.
    const QByteArray fields = encodeBmp(picture, 16, {0xf800, 0x07e0, 0x001f});
    // The three masks of 4 bytes each follow the 54 header bytes, so the pixels start at 66. Three
    // pixels of 2 bytes are 6, padded to 8.
    ASSERT_EQ(fields.size(), 66 + 8);
    EXPECT_EQ(readLittle32(fields, 10), 66u);
    EXPECT_EQ(readLittle16(fields, 28), 16);
    EXPECT_EQ(readLittle32(fields, 30), 3u);  // BI_BITFIELDS
    EXPECT_EQ(readLittle32(fields, 54), 0xf800u);
    EXPECT_EQ(readLittle32(fields, 58), 0x07e0u);
    EXPECT_EQ(readLittle32(fields, 62), 0x001fu);
    EXPECT_EQ(readLittle16(fields, 66), 0xffff);
    // Red 1 << 11 is 0x0800, green 1 << 5 is 0x0020 and blue is 0.
    EXPECT_EQ(readLittle16(fields, 68), 0x0820);
    // 16 << 11 is 0x8000, 33 << 5 is 0x0420 and 16 is 0x0010.
    EXPECT_EQ(readLittle16(fields, 70), 0x8430);
    // 5-5-5 needs no masks; 4 is 0 of 31.
    const QByteArray plain = encodeBmp(picture, 16);
    ASSERT_EQ(plain.size(), 54 + 8);
    EXPECT_EQ(readLittle32(plain, 30), 0u);
    EXPECT_EQ(readLittle16(plain, 54), 0x7fff);
    EXPECT_EQ(readLittle16(plain, 56), 0x0400);
    // Here green has 5 bits like the others, so 132 is 16 of 31 in each channel: 0x4000 + 0x0200 +
    // 0x0010.
    EXPECT_EQ(readLittle16(plain, 58), 0x4210);
}

TEST(BitmapWrite, OnlyMasksOfOneRunEachWithoutOverlapAreWritten)
{
    const struct {
        BmpColourMasks masks;
        bool writable;
    } cases[] = {
        {{0x7c00, 0x03e0, 0x001f}, true},
        {{0xf800, 0x07e0, 0x001f}, true},
        {{0x0038, 0xffc0, 0x0007}, true},   // 3-10-3
        {{0x0f00, 0x00f0, 0x000f}, true},   // 4-4-4
        {{0xff00, 0x00ff, 0x0000}, false},  // no bits of blue
        {{0xf800, 0x07e0, 0x0fff}, false},  // overlapping
        {{0x0005, 0x0002, 0x0008}, false},  // red in two runs
        {{0x1f0000, 0x07e0, 0x001f}, false},  // beyond 16 bits
    };
    // The check and the encoder must agree: masks that canWrite16BitMasks turns down have to make
    // encodeBmp throw rather than write a file with damaged colours.
    for (const auto& c : cases) {
        EXPECT_EQ(canWrite16BitMasks(c.masks), c.writable) << std::hex << c.masks[0] << " " << c.masks[1] << " " << c.masks[2];
        if (!c.writable)
            EXPECT_THROW(encodeBmp(gradientPicture({2, 2}), 16, c.masks), std::invalid_argument);
    }
}

// Bitmaps of forms the writer has no form for are written in the nearest
// one that keeps every pixel.
TEST(BitmapWrite, OwnFormatCopiesOfEveryForm)
{
    const QByteArray four = paletteBytes({qRgb(10, 20, 30), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)});
    const struct {
        const char* what;
        QByteArray bitmap;
        // Depth and compression are what the copy's header must say, not the source's. Compression
        // 3 is expected just for 4-4-4, since 5-5-5 is what 16 bits mean without masks; run-length
        // sources come out uncompressed with 0.
        int bits;                   // written
        std::uint32_t compression;  // written
    } cases[] = {
        {"2 bits as 4", bitmapBytes({40, 4, 2, 2, 0, 4, {}, four}, QByteArray::fromHex("1b000000e4000000")), 4, 0},
        {"RLE8 uncompressed", bitmapBytes({40, 3, 2, 8, 1, 4, {}, four}, QByteArray::fromHex("0302000003010001")), 8, 0},
        {"RLE4 uncompressed", bitmapBytes({40, 3, 1, 4, 2, 4, {}, four}, QByteArray::fromHex("03120001")), 4, 0},
        {"RLE24 as 24 bits", bitmapBytes({64, 2, 1, 24, 4}, QByteArray::fromHex("02010203 0001")), 24, 0},
        {"4-4-4 keeps its masks", bitmapBytes({40, 2, 1, 16, 3, 0, {0x0f00, 0x00f0, 0x000f}}, QByteArray::fromHex("2301ff0f")),
         16, 3},
        {"alpha 1-5-5-5: 5-5-5", bitmapBytes({124, 2, 1, 16, 3, 0, {0x7c00, 0x03e0, 0x001f, 0x8000}},
                                             QByteArray::fromHex("2301ffff")), 16, 0},
        {"no bits of blue: 24 bits", bitmapBytes({40, 2, 1, 16, 3, 0, {0xff00, 0x00ff, 0}}, QByteArray::fromHex("ab12cdef")),
         24, 0},
        {"10-10-10 as 8-8-8", bitmapBytes({40, 1, 1, 32, 3, 0, {0x3ff00000, 0x000ffc00, 0x000003ff}},
                                          QByteArray::fromHex("0100f8ff")), 32, 0},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = folder.write("source.bmp", c.bitmap);
        const QString copy = folder.file("copy.bmp");
        QSize size;
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the trace above
        // tells which case it was.
        ASSERT_TRUE(rewriteBmpAsStored(source, copy, size));
        QFile written(copy);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_EQ(readLittle16(bytes, 28), c.bits);
        EXPECT_EQ(readLittle32(bytes, 30), c.compression);
        Picture before;
        Picture after;
        ASSERT_EQ(before.load(source), LoadStatus::Loaded);
        ASSERT_EQ(after.load(copy), LoadStatus::Loaded);
        EXPECT_EQ(size, before.size());
        // Both files are compared as decoded, at 8 bits a channel. That is why 10-10-10 may become
        // 8-8-8: green 512 of 1023 already reads as 128, and the copy stores 128.
        EXPECT_EQ(after.image(), before.image());
    }
}

TEST(BitmapWrite, TransparencyIsDropped)
{
    QImage clear(3, 2, QImage::Format_ARGB32);
    // ARGB32 is not premultiplied, so a pixel with alpha 0 still holds 10, 200, 30. The writer
    // must store that colour as it is; blending with a background or premultiplying would change
    // the bytes.
    clear.fill(QColor(10, 200, 30, 0));
    const QByteArray bmp = encodeBmp(clear);
    EXPECT_EQ(uchar(bmp[54]), 30);
    EXPECT_EQ(uchar(bmp[55]), 200);
    EXPECT_EQ(uchar(bmp[56]), 10);
}

TEST(BitmapWrite, RefusesANullPicture)
{
    EXPECT_THROW(encodeBmp(QImage()), std::invalid_argument);
}

TEST(BitmapWrite, FailedWriteThrowsNamingThePath)
{
    TempFolder folder;
    // Nothing here creates the folders in this path, so the file cannot be opened for writing.
    const QString path = folder.file("missing/folder/x.bmp");
    EXPECT_THROW(writeBmp(path, gradientPicture({2, 2})), FileWriteError);
    EXPECT_FALSE(QFile::exists(path));
}

// ---------------------------------------------------------------------------
// Reading the variants Qt's reader knows, written by Qt

struct VariantCase {
    const char* what;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // The picture is thus made when the test runs, not when the cases are registered.
    QImage (*make)();
};

void PrintTo(const VariantCase& c, std::ostream* os)
{
    *os << c.what;
}

class BitmapVariant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(BitmapVariant, ReadsAsRgb)
{
    const QImage source = withClearPadding(GetParam().make());
    QByteArray bytes;
    // The buffer writes into `bytes` without owning it, so `bytes` has to be declared first and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "bmp").write(source));
    TempFolder folder;
    Picture picture;
    ASSERT_EQ(picture.load(folder.write("variant.bmp", bytes)), LoadStatus::Loaded) << picture.problem().toStdString();
    EXPECT_EQ(picture.size(), source.size());
    EXPECT_EQ(compare(picture.image(), source.convertToFormat(QImage::Format_RGB888)).largest, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, BitmapVariant,
    ::testing::Values(VariantCase{"one_bit",
                                  [] {
                                      // 13 pixels do not fill whole bytes: each row ends with 5
                                      // pixels in its second byte, which catches a reader that
                                      // counts in full bytes.
                                      QImage image(13, 7, QImage::Format_Mono);
                                      image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
                                      image.fill(0);
                                      // On a Mono image setPixel takes a palette index, not a
                                      // colour: (0, 0) gets 0, black, and (1, 0) gets 1, white.
                                      for (int y = 0; y < 7; ++y)
                                          for (int x = 0; x < 13; ++x)
                                              image.setPixel(x, y, (x + y) % 2);
                                      return image;
                                  }},
                      VariantCase{"eight_bit_palette",
                                  [] { return noisyPicture({21, 5}, 4).convertToFormat(QImage::Format_Indexed8); }},
                      VariantCase{"thirty_two_bit", [] { return noisyPicture({9, 9}, 8).convertToFormat(QImage::Format_RGB32); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BitmapRead, TopDownBitmapIsTheRightWayUp)
{
    // 2 x 2, 24 bits, declared height -2: the first row in the file is the top.
    QByteArray pixels;
    // The length is given because the literal contains zero bytes, at which append would otherwise
    // stop. Two pixels take 6 bytes, blue first, so 00 00 FF is red; two bytes of padding make 8.
    pixels.append("\x00\x00\xFF" "\x00\xFF\x00" "\x00\x00", 8); // red, green
    pixels.append("\xFF\x00\x00" "\xFF\xFF\xFF" "\x00\x00", 8); // blue, white
    TempFolder folder;
    Picture picture;
    ASSERT_EQ(picture.load(folder.write("topdown.bmp", bitmapFile(2, -2, 24, pixels))), LoadStatus::Loaded);
    EXPECT_EQ(picture.size(), QSize(2, 2));
    // Four different colours tell the possible mistakes apart: a reader that ignored the sign of
    // the height would find blue here, one that swapped the channels too.
    EXPECT_EQ(picture.image().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(picture.image().pixelColor(1, 0), QColor(0, 255, 0));
    // Second row in the file, so the lower one in the picture.
    EXPECT_EQ(picture.image().pixelColor(0, 1), QColor(0, 0, 255));
    EXPECT_EQ(picture.image().pixelColor(1, 1), QColor(255, 255, 255));
}

TEST(BitmapRead, FromADeviceWithoutAFile)
{
    QBuffer buffer;
    buffer.setData(encodeBmp(gradientPicture({6, 4})));
    buffer.open(QIODevice::ReadOnly);
    const DecodedPicture decoded = readBmp(buffer);
    ASSERT_EQ(decoded.status, LoadStatus::Loaded);
    EXPECT_EQ(decoded.fullSize, QSize(6, 4));
    // Eight eighths: the picture was decoded at its full size.
    EXPECT_EQ(decoded.scaleEighths, 8);
    EXPECT_EQ(decoded.warnings, 0);
}

} // namespace

namespace {

TEST(BitmapWrite, RefusesADepthOrColourIndexItHasNoFormFor)
{
    EXPECT_THROW(encodeBmp(gradientPicture({2, 2}), 2), std::invalid_argument);
    QImage indexed(2, 1, QImage::Format_Indexed8);
    // The table has to be sized before the pixels are set, as setPixel rejects an index outside
    // it.
    indexed.setColorCount(32);
    indexed.setPixel(0, 0, 3);
    indexed.setPixel(1, 0, 20);
    // Index 20 fits in 8 bits, so the same picture is accepted here; at 4 bits the highest index
    // is 15.
    EXPECT_NO_THROW(encodeBmp(indexed, 8));
    EXPECT_THROW(encodeBmp(indexed, 4), std::invalid_argument);   // 20 needs 5 bits
}

} // namespace
