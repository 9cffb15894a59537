/*
 * Checks that a JPEG is decoded at the smallest M/8 of its size that still covers the size asked
 * for. The arithmetic of the choice is tested first on its own, with no picture involved. The
 * decode tests then encode gradient or flat pictures, decode them from memory or through Picture,
 * and compare the output size and, in several of them, the reported full size or the colours. The
 * parameterised decode cases read one baseline and one progressive file, written once before the
 * first case and shared by them all.
 */
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/JpegScale.h"
#include "imaging/Picture.h"

#include "ImagingFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

DecodedPicture decodeBytes(const QByteArray& bytes, const DecodeOptions& options)
{
    // The decoder reads from a QIODevice, so the bytes are wrapped in one; it has to be open for
    // reading before it is passed on.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeJpeg(buffer, options);
}

// ---------------------------------------------------------------------------
// Choosing M/8

struct ChoiceCase {
    QSize full;
    // An empty size, or one with a zero side, gives nothing to cover: 8/8, the full size, is
    // expected then.
    QSize cover;
    int eighths;
    // Each side is full * eighths / 8, rounded up: 17 x 9 at 1/8 is 3 x 2.
    QSize scaled;
};

// googletest finds this through the argument's namespace, so it has to stay beside ChoiceCase;
// without it a failure would show the case as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << sizeText(c.full) << " to cover " << sizeText(c.cover);
}

class ScaleChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ScaleChoice, SmallestEighthThatCoversBothSides)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(jpegScaleToCover(c.full, c.cover), c.eighths);
    // Uses the expected eighth, not the computed one, so a wrong choice above does not fail this
    // check as well.
    EXPECT_EQ(jpegScaledSize(c.full, c.eighths), c.scaled);
}

// The cases sit on the edges of the choice. 1/8 of 4000 x 3000 is 500 x 375, so one more pixel on
// either side, 501 or 376, needs 2/8. Rounding up counts as covering: 4001 x 3001 gives 501 x 376
// at 1/8. For 17 x 9 to cover 3 x 3, 1/8 is only 2 high, so 2/8 with 5 x 3 is taken. A cover
// larger than the picture stops at 8.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScaleChoice,
    ::testing::Values(ChoiceCase{{4000, 3000}, {132, 99}, 1, {500, 375}},
                      ChoiceCase{{4000, 3000}, {500, 375}, 1, {500, 375}},
                      ChoiceCase{{4000, 3000}, {501, 375}, 2, {1000, 750}},
                      ChoiceCase{{4000, 3000}, {500, 376}, 2, {1000, 750}},
                      ChoiceCase{{4000, 3000}, {600, 450}, 2, {1000, 750}},
                      ChoiceCase{{4000, 3000}, {1001, 10}, 3, {1500, 1125}},
                      ChoiceCase{{4000, 3000}, {3001, 2000}, 7, {3500, 2625}},
                      ChoiceCase{{4000, 3000}, {4000, 3000}, 8, {4000, 3000}},
                      ChoiceCase{{4000, 3000}, {8000, 6000}, 8, {4000, 3000}},
                      ChoiceCase{{4000, 3000}, {}, 8, {4000, 3000}},
                      ChoiceCase{{4000, 3000}, {0, 99}, 8, {4000, 3000}},
                      ChoiceCase{{3000, 4000}, {99, 132}, 1, {375, 500}},
                      ChoiceCase{{4001, 3001}, {501, 376}, 1, {501, 376}},
                      ChoiceCase{{17, 9}, {1, 1}, 1, {3, 2}},
                      ChoiceCase{{17, 9}, {3, 3}, 2, {5, 3}},
                      ChoiceCase{{1, 1}, {1, 1}, 1, {1, 1}}));

// jpegScaledSize predicts what libjpeg really produces, for odd sizes too.
TEST(ScaledDecode, OutputSizeMatchesThePrediction)
{
    for (const QSize full : {QSize(17, 9), QSize(1, 1), QSize(33, 65), QSize(100, 7)}) {
        const QByteArray jpeg = encodeJpeg(gradientPicture(full), 90, false);
        for (int eighths = 1; eighths <= 8; ++eighths) {
            const QSize expected = jpegScaledSize(full, eighths);
            // The decoder may settle on a smaller eighth than the loop's, as long as the size is
            // the same: 1 x 1 stays 1 x 1 at all eight steps. That is why the size is compared
            // here and not scaleEighths.
            const DecodedPicture decoded = decodeBytes(jpeg, DecodeOptions::covering(expected));
            ASSERT_EQ(decoded.status, LoadStatus::Loaded);
            EXPECT_EQ(decoded.image.size(), expected) << full.width() << "x" << full.height() << " at " << eighths;
            EXPECT_EQ(decoded.fullSize, full);
        }
    }
}

// The size to cover can be worked out from the header's size as the decode
// reads it: the decoder hands it the size it read.
TEST(ScaledDecode, TheSizeToCoverMayFollowTheDeclaredSize)
{
    const QByteArray jpeg = encodeJpeg(gradientPicture({800, 600}), 90, false);
    // Starts out as an invalid size, so the check below also fails when the function is never
    // called.
    QSize asked;
    // Half of each side: 400 x 300, which 4/8 covers exactly.
    const DecodedPicture decoded = decodeBytes(jpeg, DecodeOptions::coveringFor([&asked](QSize full) {
        asked = full;
        return full / 2;
    }));
    ASSERT_EQ(decoded.status, LoadStatus::Loaded);
    EXPECT_EQ(asked, QSize(800, 600));
    EXPECT_EQ(decoded.scaleEighths, 4);
    EXPECT_EQ(decoded.image.size(), QSize(400, 300));
    EXPECT_EQ(decoded.fullSize, QSize(800, 600));
}

// ---------------------------------------------------------------------------
// Decoding an 800 x 600 picture to cover a size

struct CoverCase {
    QSize cover;
    int eighths;
    QSize decoded;
};

void PrintTo(const CoverCase& c, std::ostream* os)
{
    *os << "to cover " << sizeText(c.cover);
}

class ScaledDecode : public ::testing::TestWithParam<CoverCase> {
protected:
    // Runs once for the whole suite, which is why the folder and paths are static. The cases only
    // read the two files, so they can share them in any order.
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder;
        path_ = folder_->file("photo.jpg");
        writeJpeg(path_, gradientPicture({800, 600}), 90, false);
        progressivePath_ = folder_->file("progressive.jpeg");
        writeJpeg(progressivePath_, gradientPicture({800, 600}), 90, true);
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    static TempFolder* folder_;
    static QString path_;
    static QString progressivePath_;
};

TempFolder* ScaledDecode::folder_ = nullptr;
QString ScaledDecode::path_;
QString ScaledDecode::progressivePath_;

TEST_P(ScaledDecode, PicksTheEighthAndReportsTheFullSize)
{
    const CoverCase& c = GetParam();
    // Both kinds of file must give the same choice and the same pixels, within the same tolerance.
    for (const QString& path : {path_, progressivePath_}) {
        Picture picture;
        ASSERT_EQ(picture.load(path, DecodeOptions::covering(c.cover)), LoadStatus::Loaded);
        EXPECT_EQ(picture.scaleEighths(), c.eighths);
        EXPECT_EQ(picture.image().size(), c.decoded);
        EXPECT_EQ(picture.size(), QSize(800, 600));
        EXPECT_EQ(picture.image().format(), QImage::Format_RGB888);

        // The scaled pixels show the same picture: compare with the pattern
        // at the centre of the area each decoded pixel stands for.
        const QImage& image = picture.image();
        // Source pixels per decoded pixel. At 2/8 the step is 4, and decoded pixel 0 stands for
        // source pixels 0 to 3, whose centre is 0.5 * 4 - 0.5 = 1.5. The min below keeps the
        // centre from passing the last column or row.
        const double step = 8.0 / c.eighths;
        int largest = 0;
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7) {
                const QColor want = gradientColor({800, 600}, std::min((x + 0.5) * step - 0.5, 799.0),
                                                  std::min((y + 0.5) * step - 0.5, 599.0));
                largest = std::max(largest, channelDifference(image.pixelColor(x, y), want));
            }
        }
        // Only the worst difference is checked, so a bad decode gives one failure for each file
        // instead of one for each sampled pixel.
        EXPECT_LE(largest, 8) << path.toStdString();
    }
}

// Each eighth of 800 x 600 adds 100 x 75. The side that needs more decides: 601 x 1 needs 7/8 for
// its width alone, and 150 x 150 needs 2/8 for its width, which is also exactly 150 high.
INSTANTIATE_TEST_SUITE_P(Covers, ScaledDecode,
                         ::testing::Values(CoverCase{{100, 75}, 1, {100, 75}}, CoverCase{{1, 1}, 1, {100, 75}},
                                           CoverCase{{132, 99}, 2, {200, 150}},
                                           CoverCase{{101, 75}, 2, {200, 150}},
                                           CoverCase{{100, 76}, 2, {200, 150}},
                                           CoverCase{{150, 150}, 2, {200, 150}},
                                           CoverCase{{300, 225}, 3, {300, 225}},
                                           CoverCase{{600, 450}, 6, {600, 450}},
                                           CoverCase{{601, 1}, 7, {700, 525}},
                                           CoverCase{{800, 600}, 8, {800, 600}},
                                           CoverCase{{2000, 2000}, 8, {800, 600}},
                                           CoverCase{{}, 8, {800, 600}}));

TEST(ScaledDecode, BitmapsIgnoreTheCoverSize)
{
    TempFolder folder;
    // 8 x 6 is exactly an eighth of 64 x 48, so a loader that heeded the cover size would return a
    // clearly smaller picture.
    QImage picture = gradientPicture({64, 48}, QImage::Format_RGB32);
    ASSERT_TRUE(picture.save(folder.file("p.bmp"), "BMP"));
    Picture loaded;
    ASSERT_EQ(loaded.load(folder.file("p.bmp"), DecodeOptions::covering({8, 6})), LoadStatus::Loaded);
    EXPECT_EQ(loaded.image().size(), QSize(64, 48));
    EXPECT_EQ(loaded.scaleEighths(), 8);
}

TEST(ScaledDecode, GreyscaleAndCmykScaleToo)
{
    const QSize size(64, 32);
    // One sample for each pixel, all alike, so averaging while scaling must leave the value at 200
    // up to JPEG's losses.
    const std::vector<std::uint8_t> grey(size_t(size.width() * size.height()), 200);
    DecodedPicture decoded = decodeBytes(encodeJpegSamples(size, JpegSpace::Grayscale, grey), DecodeOptions::covering({8, 4}));
    ASSERT_EQ(decoded.status, LoadStatus::Loaded);
    EXPECT_EQ(decoded.image.size(), QSize(8, 4));
    EXPECT_LE(channelDifference(decoded.image.pixelColor(4, 2), QColor(200, 200, 200)), 2);

    // Four samples for each pixel, stored inverted: 255 is no ink and 0 is full ink. No cyan, full
    // magenta, full yellow and no black make red.
    std::vector<std::uint8_t> red;
    for (int i = 0; i < size.width() * size.height(); ++i)
        red.insert(red.end(), {255, 0, 0, 255}); // Adobe: 255 - ink of magenta + yellow
    // 16 x 8 is 2/8 of 64 x 32, so this covers another scale than the grey picture's 1/8.
    decoded = decodeBytes(encodeJpegSamples(size, JpegSpace::Cmyk, red), DecodeOptions::covering({16, 8}));
    ASSERT_EQ(decoded.status, LoadStatus::Loaded);
    EXPECT_EQ(decoded.image.size(), QSize(16, 8));
    EXPECT_LE(channelDifference(decoded.image.pixelColor(8, 4), QColor(255, 0, 0)), 4);
}

} // namespace
