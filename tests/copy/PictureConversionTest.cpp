#include "copy/PictureConversion.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileErrors.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

// One picture of a copy run: loaded, fitted or kept, written whole under its
// new name in the destination folder, or only measured.
namespace {

class PictureConversionTest : public ::testing::Test {
protected:
    // A picture whose pixels all differ, so a bitmap copy can be compared.
    static QImage pattern(QSize size)
    {
        QImage image(size, QImage::Format_RGB888);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 11) % 256, (x + y) % 256));
        return image;
    }

    QStringList targetFiles() const { return QDir(target.path()).entryList(QDir::Files); }

    bool convert(int kind, const QString& name, const QString& prefix, int sizeMode, int maxDots, QSize& out,
                 JpegSettings jpeg = {})
    {
        return CopyImages(kind, name, prefix, sizeMode, maxDots, target.path(), out, source.path(), jpeg);
    }

    TempFolder source;
    TempFolder target;
};

TEST_F(PictureConversionTest, JpegFittedIntoMaxDotsUnderItsNewName)
{
    writeJpeg(source.file(QStringLiteral("a.JPEG")), pattern(QSize(640, 480)), 90, false);
    QSize out;
    ASSERT_TRUE(convert(ConvertJpeg, QStringLiteral("a.JPEG"), QStringLiteral("s_"), 1, 200, out));
    EXPECT_EQ(out, QSize(200, 149));
    EXPECT_EQ(targetFiles(), QStringList{QStringLiteral("s_a.jpg")});
    Picture written;
    ASSERT_EQ(written.load(target.file(QStringLiteral("s_a.jpg"))), LoadStatus::Loaded);
    EXPECT_EQ(written.size(), QSize(200, 149));
}

TEST_F(PictureConversionTest, BitmapAtItsOwnSizeKeepsEveryPixel)
{
    const QImage original = pattern(QSize(40, 30));
    writeBmp(source.file(QStringLiteral("x.y.bmp")), original);
    target.write(QStringLiteral("x.y.bmp"), "an older file of that name");
    QSize out;
    ASSERT_TRUE(convert(ConvertBmp, QStringLiteral("x.y.bmp"), QString(), 0, 150, out));
    EXPECT_EQ(out, QSize(40, 30));
    EXPECT_EQ(targetFiles(), QStringList{QStringLiteral("x.y.bmp")});   // replaced, nothing left beside it
    Picture written;
    ASSERT_EQ(written.load(target.file(QStringLiteral("x.y.bmp"))), LoadStatus::Loaded);
    EXPECT_EQ(written.image().convertToFormat(QImage::Format_RGB888), original);
}

std::uint32_t readLittle(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uchar(bytes[at + i]);
    return value;
}

// A bitmap file of `bits` per pixel made byte by byte: 40-byte header,
// resolution 0, for 1, 4 and 8 bits a full palette of distinct colours, rows
// bottom-up padded to 4 bytes with zeros, every pixel different where the
// depth allows.
QByteArray handMadeBitmap(int bits, int width, int height)
{
    const auto le = [](QByteArray& to, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to.append(char(value >> (8 * i)));
    };
    const int colours = bits <= 8 ? 1 << bits : 0;
    const int stride = (width * bits + 31) / 32 * 4;
    QByteArray data;
    for (int y = 0; y < height; ++y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const int v = x * 5 + y * 17 + 3;
            if (bits <= 8) {
                const int perByte = 8 / bits;
                row[x / perByte] = char(uchar(row[x / perByte]) | (v % colours) << (8 - bits * (x % perByte + 1)));
            } else if (bits == 16) {
                row[2 * x] = char(v);
                row[2 * x + 1] = char((v >> 3) & 0x7F);   // the top bit of 5-5-5 is unused
            } else {
                for (int c = 0; c < bits / 8; ++c)
                    row[x * bits / 8 + c] = char(c == 3 ? 0 : v * (c + 1));
            }
        }
        data.append(row);
    }
    QByteArray file("BM");
    le(file, 54 + 4 * colours + data.size(), 4);
    le(file, 0, 4);
    le(file, 54 + 4 * colours, 4);
    le(file, 40, 4);
    le(file, width, 4);
    le(file, height, 4);
    le(file, 1, 2);
    le(file, bits, 2);
    le(file, 0, 4);
    le(file, data.size(), 4);
    le(file, 0, 4);
    le(file, 0, 4);
    le(file, 0, 4);
    le(file, 0, 4);
    for (int i = 0; i < colours; ++i) {
        file.append(char(i * 3));
        file.append(char(255 - i));
        file.append(char(i * 7));
        file.append('\0');
    }
    return file + data;
}

// Written again at its own size a bitmap keeps its pixel format and its
// pixels.  The copy of an uncompressed bitmap with a full palette is the same
// file.
TEST_F(PictureConversionTest, BitmapAtItsOwnSizeKeepsItsPixelFormat)
{
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        const QByteArray original = handMadeBitmap(bits, 13, 5);
        source.write(QStringLiteral("depth.bmp"), original);
        QSize out;
        ASSERT_TRUE(convert(ConvertBmp, QStringLiteral("depth.bmp"), QString(), 0, 150, out));
        EXPECT_EQ(out, QSize(13, 5));
        const QByteArray copy = target.read(QStringLiteral("depth.bmp"));
        ASSERT_GE(copy.size(), 30);
        EXPECT_EQ(int(uchar(copy[28])), bits);
        EXPECT_EQ(copy.size(), original.size());
        EXPECT_EQ(QImage::fromData(copy, "BMP").convertToFormat(QImage::Format_RGB32),
                  QImage::fromData(original, "BMP").convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(copy.toHex().toStdString(), original.toHex().toStdString());
    }
}

// Every bitmap of the public test suites beside the project that the
// program reads, written again at its own size, reads back to exactly the
// same pixels.  A 16-bit bitmap keeps its colour masks, so not a pixel
// changes: 5-6-5 is written as 5-6-5.
TEST_F(PictureConversionTest, EverySuiteBitmapCopiedAtItsOwnSizeKeepsEveryPixel)
{
    const QString suites = QStringLiteral(ZELVORA_SHARED_TESTDATA);
    if (!QDir(suites).exists())
        GTEST_SKIP() << "the shared test pictures are not at " << suites.toStdString();
    QDirIterator it(suites, {QStringLiteral("*.bmp")}, QDir::Files, QDirIterator::Subdirectories);
    int copied = 0;
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        SCOPED_TRACE(file.filePath().toStdString());
        Picture original;
        if (original.load(file.filePath()) != LoadStatus::Loaded)
            continue;
        QSize out;
        ASSERT_TRUE(CopyImages(ConvertBmp, file.fileName(), QString(), 0, 150, target.path(), out,
                               file.absolutePath() + QLatin1Char('/'), {}));
        EXPECT_EQ(out, original.size());
        Picture copy;
        ASSERT_EQ(copy.load(target.file(file.fileName())), LoadStatus::Loaded);
        EXPECT_EQ(copy.image(), original.image());
        ++copied;
    }
    EXPECT_GE(copied, 90);

    // 5-6-5 stays 5-6-5: 16 bits with the masks after a 40-byte header.
    const QByteArray copy = target.read(QStringLiteral("rgb16-565.bmp"));
    ASSERT_GE(copy.size(), 66);
    EXPECT_EQ(int(uchar(copy[28])), 16);
    EXPECT_EQ(readLittle(copy, 30), 3u);  // bit fields
    EXPECT_EQ(readLittle(copy, 54), 0xf800u);
    EXPECT_EQ(readLittle(copy, 58), 0x07e0u);
    EXPECT_EQ(readLittle(copy, 62), 0x001fu);
}

TEST_F(PictureConversionTest, AFittedBitmapIsWrittenWith24Bits)
{
    source.write(QStringLiteral("p.bmp"), handMadeBitmap(8, 13, 5));
    QSize out;
    ASSERT_TRUE(convert(ConvertBmp, QStringLiteral("p.bmp"), QString(), 1, 26, out));
    EXPECT_EQ(out, QSize(26, 10));
    const QByteArray copy = target.read(QStringLiteral("p.bmp"));
    ASSERT_GE(copy.size(), 30);
    EXPECT_EQ(int(uchar(copy[28])), 24);
    EXPECT_EQ(copy.size(), 54 + 10 * 80);   // 26 pixels of 3 bytes padded to 80, no palette
}

TEST_F(PictureConversionTest, MeasuringWritesNothing)
{
    writeJpeg(source.file(QStringLiteral("small.jpg")), pattern(QSize(40, 30)), 90, false);
    QSize out;
    ASSERT_TRUE(convert(MeasureOnly, QStringLiteral("small.jpg"), QStringLiteral("p"), 1, 150, out));
    EXPECT_EQ(out, QSize(150, 112));   // enlarged
    EXPECT_TRUE(targetFiles().isEmpty());
}

TEST_F(PictureConversionTest, ProgressiveWhenAsked)
{
    writeJpeg(source.file(QStringLiteral("a.jpg")), pattern(QSize(64, 48)), 90, false);
    for (const bool progressive : {false, true}) {
        QSize out;
        ASSERT_TRUE(convert(ConvertJpeg, QStringLiteral("a.jpg"), QString(), 0, 0, out, {50, progressive}));
        const QByteArray written = target.read(QStringLiteral("a.jpg"));
        // Start of frame: C0 baseline, C2 progressive.
        EXPECT_EQ(written.contains(QByteArray("\xFF\xC2", 2)), progressive);
        EXPECT_EQ(written.contains(QByteArray("\xFF\xC0", 2)), !progressive);
    }
}

TEST_F(PictureConversionTest, ContentThatIsNoPictureIsRefusedAndNothingWritten)
{
    source.write(QStringLiteral("c.jpg"), "this is text, not a picture");
    QSize out(7, 7);
    EXPECT_FALSE(convert(ConvertJpeg, QStringLiteral("c.jpg"), QString(), 1, 150, out));
    EXPECT_TRUE(targetFiles().isEmpty());
}

TEST_F(PictureConversionTest, FailuresToReadOrWriteAreErrors)
{
    QSize out;
    EXPECT_THROW(convert(ConvertJpeg, QStringLiteral("missing.jpg"), QString(), 0, 0, out), FileReadError);

    writeJpeg(source.file(QStringLiteral("a.jpg")), pattern(QSize(16, 12)), 90, false);
    EXPECT_THROW(CopyImages(ConvertJpeg, QStringLiteral("a.jpg"), QString(), 0, 0,
                            target.path() + QStringLiteral("no such folder/"), out, source.path(), {}),
                 FileWriteError);
}

} // namespace
