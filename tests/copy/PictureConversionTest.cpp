#include "copy/PictureConversion.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileErrors.h"
#include "support/TempFolder.h"

#include <QDir>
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
