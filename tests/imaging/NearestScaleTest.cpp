/*
 * Checks nearest-neighbour scaling, where target position i takes the source pixel at floor(i *
 * source / target) on each axis. Small pictures whose colours encode their own coordinates show
 * which rows and columns were kept or repeated, and noisy pictures of random sizes repeat the
 * check pixel by pixel in several formats. Null pictures, empty targets and large sides follow.
 * The last tests require Picture to scale and draw itself by the same rule, leaving the canvas
 * outside the target rectangle untouched.
 */
#include "imaging/NearestScale.h"
#include "imaging/Picture.h"

#include "ImagingFixtures.h"
#include "support/TempFolder.h"

#include "imaging/BmpWriter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>

#include <random>

namespace {

// A picture whose pixel at (x, y) has red x and green y, so every scaled
// pixel tells where it came from.
QImage coordinatePicture(QSize size, QImage::Format format = QImage::Format_RGB888)
{
    // Sides must not exceed 256: a channel holds eight bits, so column 256 would read back as 0.
    // The format asked for must also keep red and green exactly.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, 200));
    return image.convertToFormat(format);
}

// Reads the first row only, since a column's source does not depend on the row. The picture must
// be at least one pixel high.
std::vector<int> sourceColumns(const QImage& scaled)
{
    std::vector<int> columns;
    for (int x = 0; x < scaled.width(); ++x)
        columns.push_back(qRed(scaled.pixel(x, 0)));
    return columns;
}

// The same down the first column, with the row number in green.
std::vector<int> sourceRows(const QImage& scaled)
{
    std::vector<int> rows;
    for (int y = 0; y < scaled.height(); ++y)
        rows.push_back(qGreen(scaled.pixel(0, y)));
    return rows;
}

struct MappingCase {
    QSize source;
    QSize target;
    // One entry for each target column, holding the source column it must come from; rows does the
    // same for the height.
    std::vector<int> columns;
    std::vector<int> rows;
};

void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << sizeText(c.source) << " to " << sizeText(c.target);
}

class NearestMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(NearestMapping, DropsOrRepeatsRowsAndColumns)
{
    const MappingCase& c = GetParam();
    const QImage scaled = scaleNearest(coordinatePicture(c.source), c.target);
    // Stops here on a wrong size, because the two helpers walk whatever size the picture has.
    ASSERT_EQ(scaled.size(), c.target);
    EXPECT_EQ(sourceColumns(scaled), c.columns);
    EXPECT_EQ(sourceRows(scaled), c.rows);
}

// Positions round down. From 3 to 7 columns, i * 3 / 7 gives 0, 0.4, 0.9, 1.3, 1.7, 2.1 and 2.6,
// hence 0, 0, 0, 1, 1, 2, 2. From 10 to 3 it gives 0, 3.3 and 6.7, hence 0, 3, 6.
INSTANTIATE_TEST_SUITE_P(
    Sizes, NearestMapping,
    ::testing::Values(MappingCase{{4, 1}, {2, 1}, {0, 2}, {0}},       // every other column
                      MappingCase{{2, 1}, {4, 1}, {0, 0, 1, 1}, {0}}, // each column twice
                      MappingCase{{3, 1}, {2, 1}, {0, 1}, {0}},
                      MappingCase{{1, 1}, {5, 3}, {0, 0, 0, 0, 0}, {0, 0, 0}},
                      MappingCase{{3, 1}, {7, 1}, {0, 0, 0, 1, 1, 2, 2}, {0}},
                      MappingCase{{10, 1}, {3, 1}, {0, 3, 6}, {0}},
                      MappingCase{{5, 5}, {5, 5}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
                      MappingCase{{4, 3}, {2, 5}, {0, 2}, {0, 0, 1, 1, 2}},
                      MappingCase{{1, 4}, {1, 2}, {0}, {0, 2}},
                      MappingCase{{200, 150}, {3, 2}, {0, 66, 133}, {0, 75}}));

// Every pixel of every format follows the documented mapping, over many
// size pairs.
struct FormatCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* what;
    QImage::Format format;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.what;
}

class NearestFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NearestFormats, EveryPixelFollowsTheMapping)
{
    // A fixed seed for each format makes a failing round come back on the next run.
    std::mt19937 random(GetParam().format);
    for (int round = 0; round < 40; ++round) {
        // Sides start at 1, so no round is empty; the ranges overlap, so rounds can shrink one
        // axis and enlarge the other.
        const QSize source(1 + int(random() % 60), 1 + int(random() % 60));
        const QSize target(1 + int(random() % 90), 1 + int(random() % 90));
        // Converted before scaling, so colours lost to Indexed8 or RGB16 are already gone from the
        // picture compared against.
        const QImage picture = noisyPicture(source, random()).convertToFormat(GetParam().format);
        const QImage scaled = scaleNearest(picture, target);
        ASSERT_EQ(scaled.size(), target);
        ASSERT_EQ(scaled.format(), picture.format());
        for (int y = 0; y < target.height(); ++y) {
            // Stays below the source height for each y below the target height: 89 * 60 / 90 is
            // 59.
            const int sy = int(std::int64_t(y) * source.height() / target.height());
            for (int x = 0; x < target.width(); ++x) {
                const int sx = int(std::int64_t(x) * source.width() / target.width());
                // pixel() looks indexed colours up in the colour table and reduces RGBA64 to eight
                // bits a channel, so one comparison serves all the formats.
                ASSERT_EQ(scaled.pixel(x, y), picture.pixel(sx, sy))
                    << source.width() << "x" << source.height() << " -> " << target.width() << "x"
                    << target.height() << " at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, NearestFormats,
                         ::testing::Values(FormatCase{"RGB888", QImage::Format_RGB888},
                                           FormatCase{"RGB32", QImage::Format_RGB32},
                                           FormatCase{"ARGB32", QImage::Format_ARGB32},
                                           FormatCase{"Indexed8", QImage::Format_Indexed8},
                                           FormatCase{"Grayscale8", QImage::Format_Grayscale8},
                                           FormatCase{"RGB16", QImage::Format_RGB16},
                                           FormatCase{"RGBA64", QImage::Format_RGBA64}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(NearestScale, OneBitPicturesComeOutAs32Bit)
{
    QImage mono(4, 2, QImage::Format_Mono);
    // In a one-bit picture fill and setPixel take indexes into this table, not colours: 0 is black
    // and 1 is white.
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(2, 1, 1);
    const QImage scaled = scaleNearest(mono, {2, 2});
    ASSERT_EQ(scaled.format(), QImage::Format_RGB32);
    EXPECT_EQ(scaled.pixel(0, 1), qRgb(0, 0, 0));
    // Column 1 of 2 comes from column 1 * 4 / 2 = 2, where the white pixel is.
    EXPECT_EQ(scaled.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(NearestScale, NothingToScale)
{
    EXPECT_TRUE(scaleNearest(QImage(), {4, 4}).isNull());
    const QImage picture = coordinatePicture({4, 4});
    EXPECT_TRUE(scaleNearest(picture, {0, 4}).isNull());
    EXPECT_TRUE(scaleNearest(picture, {4, 0}).isNull());
    // Both sides at -1 is what a default QSize holds.
    EXPECT_TRUE(scaleNearest(picture, {-1, -1}).isNull());
}

TEST(NearestScale, SourceIndexFormula)
{
    // The arguments are the target position, the source side and the target side: 1 * 4 / 2 = 2,
    // and 3 * 2 / 4 = 1.5 rounds down to 1.
    EXPECT_EQ(nearestSourceIndex(1, 4, 2), 2);
    EXPECT_EQ(nearestSourceIndex(3, 2, 4), 1);
    // No overflow for large sides.
    EXPECT_EQ(nearestSourceIndex(99999, 100000, 100000), 99999);
    // The product is about 1.3 * 10^14, far past 32 bits; divided by 65536 it is 1999969482.4.
    EXPECT_EQ(nearestSourceIndex(65535, 2000000000, 65536), 1999969482);
}

// ---------------------------------------------------------------------------
// The picture holder draws itself scaled the same way

TEST(PictureDrawScaled, DrawsTheNearestScaledPictureIntoTheRectangle)
{
    TempFolder folder;
    const QString path = folder.file("p.bmp");
    writeBmp(path, coordinatePicture({7, 5}));
    Picture picture;
    ASSERT_EQ(picture.load(path), LoadStatus::Loaded);

    // Narrower but taller than the 7 x 5 picture, and away from the canvas's edges, so both
    // directions of scaling and a margin on every side are checked.
    const QRect target(3, 2, 4, 9);
    QImage canvas(12, 14, QImage::Format_RGB32);
    // The picture's blue is 200 everywhere, so this background cannot be mistaken for one of its
    // pixels.
    canvas.fill(qRgb(1, 2, 3));
    {
        // The block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        picture.drawScaled(painter, target);
    }
    const QImage expected = picture.scaled(target.size()).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb want = target.contains(x, y) ? expected.pixel(x - target.x(), y - target.y()) : qRgb(1, 2, 3);
            ASSERT_EQ(canvas.pixel(x, y), want) << x << "," << y;
        }
    }
    // And scaled() follows the mapping: column x of 4 comes from floor(x * 7 / 4).
    EXPECT_EQ(sourceColumns(picture.scaled(target.size())), (std::vector<int>{0, 1, 3, 5}));
    // Row y of 9 comes from floor(y * 5 / 9): rows 0 and 1 from 0, and row 8 from 40 / 9, which is
    // 4.
    EXPECT_EQ(sourceRows(picture.scaled(target.size())), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4}));
}

TEST(PictureDrawScaled, EmptyPictureDrawsNothing)
{
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(qRgb(9, 9, 9));
    {
        QPainter painter(&canvas);
        // A picture that was never loaded has no pixels, so drawing it must leave the canvas as it
        // was, and scaling it gives a null image.
        Picture().drawScaled(painter, canvas.rect());
    }
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(9, 9, 9));
    EXPECT_TRUE(Picture().scaled({4, 4}).isNull());
}

} // namespace
