/*
 * Tests the JPEG encoder and decoder against each other and against the file format. Pictures go
 * through encodeJpeg and decodeBytes in memory, or through writeJpeg and Picture::load on disk,
 * and are compared within limits, since JPEG loses detail. Other tests look at the markers and
 * tables in the encoded bytes, at the input and paths the encoder must refuse, and at files made
 * by encodeJpegSamples in greyscale and four-component colour spaces. Each test makes its own
 * data, so they can run in any order.
 */
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileErrors.h"

#include "ImagingFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace {

DecodedPicture decodeBytes(const QByteArray& bytes, const DecodeOptions& options = {})
{
    QBuffer buffer;
    // The data goes in before open, because QBuffer does not take new data while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeJpeg(buffer, options);
}

// ---------------------------------------------------------------------------
// Encode, write, load

struct RoundTripCase {
    QSize size;
    int quality;
    bool progressive;
    int largest; // largest channel difference allowed
    double mean; // mean channel difference allowed
};

// GoogleTest finds this overload by argument type and prints it for a failing case; without it the
// report shows raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << sizeText(c.size) << " quality " << c.quality << (c.progressive ? " progressive" : " baseline");
}

class JpegRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(JpegRoundTrip, KeepsSizeOrientationAndColours)
{
    const RoundTripCase& c = GetParam();
    const QImage pattern = gradientPicture(c.size);
    TempFolder folder;
    const QString path = folder.file("pattern.jpg");
    // Goes through a real file, so writeJpeg and Picture::load are tested along with the codec.
    writeJpeg(path, pattern, c.quality, c.progressive);

    Picture picture;
    ASSERT_EQ(picture.load(path), LoadStatus::Loaded) << picture.problem().toStdString();
    EXPECT_EQ(picture.kind(), Picture::Kind::Jpeg);
    EXPECT_EQ(picture.size(), c.size);
    EXPECT_EQ(picture.width(), c.size.width());
    EXPECT_EQ(picture.height(), c.size.height());
    EXPECT_EQ(picture.image().size(), c.size);
    EXPECT_EQ(picture.image().format(), QImage::Format_RGB888);
    // Eight eighths: the picture was loaded without reduction, in line with the image size above.
    EXPECT_EQ(picture.scaleEighths(), 8);
    EXPECT_EQ(picture.warnings(), 0);
    const ColorDifference difference = compare(picture.image(), pattern);
    EXPECT_LE(difference.largest, c.largest);
    EXPECT_LE(difference.mean, c.mean);
}

// 17 x 9 gets wider limits than 640 x 480 because the gradient is steeper there: at width 17 red
// rises by about 16 per pixel, at 640 by 0.4. Sizes such as 17 x 9 and 333 x 1 also leave the last
// 8 x 8 blocks partly filled.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegRoundTrip,
                         ::testing::Values(RoundTripCase{{1, 1}, 95, false, 4, 2.0},
                                           RoundTripCase{{17, 9}, 95, false, 16, 3.0},
                                           RoundTripCase{{640, 480}, 95, false, 8, 1.0},
                                           RoundTripCase{{1, 1}, 95, true, 4, 2.0},
                                           RoundTripCase{{17, 9}, 95, true, 16, 3.0},
                                           RoundTripCase{{640, 480}, 90, true, 10, 1.5},
                                           RoundTripCase{{333, 1}, 90, false, 16, 3.0},
                                           RoundTripCase{{1, 333}, 90, false, 16, 3.0}));

TEST(JpegRoundTrip, SingleColoursComeBackAsTheyWere)
{
    for (const QColor color : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 255),
                               QColor(0, 0, 0), QColor(200, 120, 40)}) {
        QImage flat(24, 16, QImage::Format_RGB32);
        flat.fill(color);
        const DecodedPicture decoded = decodeBytes(encodeJpeg(flat, 100, false));
        ASSERT_EQ(decoded.status, LoadStatus::Loaded);
        // Even at quality 100 the conversion to YCbCr and back rounds, so up to 3 levels are
        // allowed.
        EXPECT_LE(channelDifference(decoded.image.pixelColor(12, 8), color), 3) << color.name().toStdString();
    }
}

// ---------------------------------------------------------------------------
// What the encoder writes

bool hasMarker(const QByteArray& jpeg, std::uint8_t code)
{
    return !markerOffsets(jpeg, code).empty();
}

TEST(JpegEncode, BaselineFileIsJfifWithOneScan)
{
    const QByteArray jpeg = encodeJpeg(gradientPicture({64, 48}), 75, false);
    ASSERT_GE(jpeg.size(), 20);
    EXPECT_EQ(uchar(jpeg[0]), 0xFF);
    EXPECT_EQ(uchar(jpeg[1]), 0xD8);
    // Two bytes of start marker, two of APP0 marker and two of length come before the identifier
    // at offset 6. The explicit length 5 keeps its closing zero byte in the comparison.
    EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    EXPECT_TRUE(hasMarker(jpeg, 0xC0));
    EXPECT_FALSE(hasMarker(jpeg, 0xC2));
    EXPECT_EQ(markerOffsets(jpeg, 0xDA).size(), 1u);
    EXPECT_EQ(uchar(jpeg[jpeg.size() - 2]), 0xFF);
    EXPECT_EQ(uchar(jpeg[jpeg.size() - 1]), 0xD9);
}

TEST(JpegEncode, ProgressiveFileHasSeveralScansAndDecodes)
{
    const QImage pattern = gradientPicture({64, 48});
    const QByteArray jpeg = encodeJpeg(pattern, 75, true);
    EXPECT_TRUE(hasMarker(jpeg, 0xC2));
    EXPECT_FALSE(hasMarker(jpeg, 0xC0));
    EXPECT_GT(markerOffsets(jpeg, 0xDA).size(), 2u);
    const DecodedPicture decoded = decodeBytes(jpeg);
    ASSERT_EQ(decoded.status, LoadStatus::Loaded);
    EXPECT_LE(compare(decoded.image, pattern).largest, 16);
}

// The quantisation tables of every quality stay within baseline limits:
// 8-bit precision and values 1..255.
TEST(JpegEncode, QuantisationTablesAreBaselineLimited)
{
    for (const int quality : {1, 5, 25, 50, 100}) {
        const QByteArray jpeg = encodeJpeg(gradientPicture({16, 16}), quality, false);
        // 0xDB starts a segment of tables. Its first table value lies 5 bytes in, after the
        // marker, the length and one byte of precision and number.
        const std::vector<qsizetype> tables = markerOffsets(jpeg, 0xDB);
        ASSERT_FALSE(tables.empty());
        for (const qsizetype at : tables) {
            // The length counts its own two bytes but not the marker, so the segment ends at at +
            // 2 + length. One table takes 65 bytes, a head byte and 64 values: length 67 gives one
            // pass, 132 gives two.
            const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
            for (qsizetype table = at + 4; table < at + 2 + length; table += 65) {
                // The high half of the head byte is the precision; 0 means 8-bit values.
                EXPECT_EQ(uchar(jpeg[table]) >> 4, 0) << "16-bit table at quality " << quality;
                for (int i = 1; i <= 64; ++i)
                    EXPECT_GE(uchar(jpeg[table + i]), 1);
            }
        }
        // Quality 1 without the baseline limit would need values up to 32767.
        if (quality == 1)
            EXPECT_EQ(uchar(jpeg[tables.front() + 5]), 255);
    }
}

TEST(JpegEncode, HigherQualityMakesLargerFiles)
{
    // One seed and one picture for every quality, so a change in size comes from the quality
    // alone. Noise gives the coarse tables detail to drop.
    const QImage picture = noisyPicture({160, 120}, 7);
    int previous = 0;
    for (const int quality : {1, 10, 50, 75, 90, 100}) {
        const int size = int(encodeJpeg(picture, quality, false).size());
        EXPECT_GT(size, previous) << "quality " << quality;
        previous = size;
    }
}

TEST(JpegEncode, HigherQualityKeepsColoursCloser)
{
    const QImage picture = gradientPicture({64, 64});
    const double coarse = compare(decodeBytes(encodeJpeg(picture, 10, false)).image, picture).mean;
    const double fine = compare(decodeBytes(encodeJpeg(picture, 95, false)).image, picture).mean;
    // The strict comparison also fails when both means are 0, which compare returns for pictures
    // it could not compare.
    EXPECT_LT(fine, coarse / 2);
}

struct FormatCase {
    const char* what;
    QImage::Format format;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.what;
}

class JpegEncodeFormat : public ::testing::TestWithParam<FormatCase> {};

// Four flat 16 x 16 blocks: few enough colours for every format to hold
// them exactly.
TEST_P(JpegEncodeFormat, AnyPixelFormatIsEncodedAsRgb)
{
    const QColor colors[4] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200), QColor(230, 230, 230)};
    QImage blocks(32, 32, QImage::Format_RGB32);
    // Block i sits in column i % 2 and row i / 2: block 2 starts at (0, 16).
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                blocks.setPixelColor((i % 2) * 16 + x, (i / 2) * 16 + y, colors[i]);
    const QImage source = blocks.convertToFormat(GetParam().format);
    const DecodedPicture decoded = decodeBytes(encodeJpeg(source, 95, false));
    ASSERT_EQ(decoded.status, LoadStatus::Loaded);
    ASSERT_EQ(decoded.image.size(), QSize(32, 32));
    for (int i = 0; i < 4; ++i) {
        const QPoint centre((i % 2) * 16 + 8, (i / 2) * 16 + 8);
        // Measured against source, not colors, because the conversion itself may change a colour:
        // Grayscale8 has no red left. The centre keeps 8 pixels away from the block's edges, at
        // which neighbouring colours can bleed in.
        EXPECT_LE(channelDifference(decoded.image.pixelColor(centre), source.pixelColor(centre)), 6) << "block " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, JpegEncodeFormat,
                         ::testing::Values(FormatCase{"RGB32", QImage::Format_RGB32},
                                           FormatCase{"ARGB32", QImage::Format_ARGB32},
                                           FormatCase{"RGB888", QImage::Format_RGB888},
                                           FormatCase{"BGR888", QImage::Format_BGR888},
                                           FormatCase{"RGB16", QImage::Format_RGB16},
                                           FormatCase{"Grayscale8", QImage::Format_Grayscale8},
                                           FormatCase{"Indexed8", QImage::Format_Indexed8}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(JpegEncode, TransparencyIsDropped)
{
    QImage clear(16, 16, QImage::Format_ARGB32);
    // Full transparency over stored red: the result must be the red itself, not a blend with some
    // background.
    clear.fill(QColor(255, 0, 0, 0));
    const DecodedPicture decoded = decodeBytes(encodeJpeg(clear, 100, false));
    ASSERT_EQ(decoded.status, LoadStatus::Loaded);
    EXPECT_LE(channelDifference(decoded.image.pixelColor(8, 8), QColor(255, 0, 0)), 3);
}

TEST(JpegEncode, RefusesWhatItCannotEncode)
{
    EXPECT_THROW(encodeJpeg(QImage(), 75, false), std::invalid_argument);
    const QImage picture = gradientPicture({4, 4});
    EXPECT_THROW(encodeJpeg(picture, 0, false), std::invalid_argument);
    EXPECT_THROW(encodeJpeg(picture, 101, true), std::invalid_argument);
    EXPECT_NO_THROW(encodeJpeg(picture, 1, false));
    EXPECT_NO_THROW(encodeJpeg(picture, 100, true));
}

TEST(JpegEncode, FailedWriteThrowsNamingThePath)
{
    TempFolder folder;
    const QString inMissingFolder = folder.file("no/such/folder/new.jpg");
    // A try block in place of EXPECT_THROW, so the path and the message of the error can be
    // checked. FAIL is reached only if nothing is thrown; an exception of another type leaves the
    // test and GoogleTest reports it.
    try {
        writeJpeg(inMissingFolder, gradientPicture({4, 4}), 75, false);
        FAIL() << "wrote into a folder that does not exist";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.path(), inMissingFolder);
        EXPECT_NE(std::string(error.what()).find(inMissingFolder.toStdString()), std::string::npos);
    }
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}

TEST(JpegEncode, WriteReplacesAnExistingFile)
{
    TempFolder folder;
    const QString path = folder.write("picture.jpg", "old content");
    const QImage picture = gradientPicture({20, 10});
    writeJpeg(path, picture, 80, false);
    // Relies on the encoder giving the same bytes for the same input twice.
    EXPECT_EQ(folder.read("picture.jpg"), encodeJpeg(picture, 80, false));
    // Hidden files are listed too, so a leftover temporary file under a dot name would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.jpg"});
}

// ---------------------------------------------------------------------------
// Colour spaces the program does not write but must read

TEST(JpegDecode, GreyscaleComesOutAsGreyRgb)
{
    const QSize size(40, 24);
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < size.height(); ++y) {
        // Each row is the same ramp from 0 to 255: x = 20 gives 20 * 255 / 39 = 130.
        for (int x = 0; x < size.width(); ++x)
            samples.push_back(std::uint8_t(x * 255 / (size.width() - 1)));
    }
    const QByteArray jpeg = encodeJpegSamples(size, JpegSpace::Grayscale, samples);
    const DecodedPicture decoded = decodeBytes(jpeg);
    ASSERT_EQ(decoded.status, LoadStatus::Loaded) << decoded.problem.toStdString();
    ASSERT_EQ(decoded.image.format(), QImage::Format_RGB888);
    ASSERT_EQ(decoded.image.size(), size);
    for (int y = 0; y < size.height(); ++y) {
        const uchar* row = decoded.image.constScanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            // The three channels must match exactly; only their level, checked against the sample
            // below, may be off by up to 4.
            EXPECT_EQ(row[3 * x], row[3 * x + 1]);
            EXPECT_EQ(row[3 * x], row[3 * x + 2]);
            EXPECT_NEAR(int(row[3 * x]), int(samples[size_t(y * size.width() + x)]), 4);
        }
    }
}

struct CmykCase {
    const char* what;
    JpegSpace space;
    bool adobe;  // with the Adobe marker; files store 255 - ink either way
};

void PrintTo(const CmykCase& c, std::ostream* os)
{
    *os << c.what;
}

class CmykJpeg : public ::testing::TestWithParam<CmykCase> {};

// Four 16 x 16 blocks of known inks: red (magenta + yellow), green (cyan +
// yellow), blue (cyan + magenta), half black.
TEST_P(CmykJpeg, ComesOutAsRgb)
{
    const CmykCase& c = GetParam();
    struct Block {
        int c, m, y, k;
        QColor rgb;
    };
    // Expected colours follow from stored values of 255 - ink: half black stores 255, 255, 255,
    // 127, and 255 * 127 / 255 = 127 for each channel.
    const Block blocks[4] = {{0, 255, 255, 0, QColor(255, 0, 0)},
                             {255, 0, 255, 0, QColor(0, 255, 0)},
                             {255, 255, 0, 0, QColor(0, 0, 255)},
                             {0, 0, 0, 128, QColor(127, 127, 127)}};
    const QSize size(32, 32);
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Picks the block by quarter: (20, 5) gives 0 * 2 + 1, the green one.
            const Block& b = blocks[(y / 16) * 2 + x / 16];
            for (const int ink : {b.c, b.m, b.y, b.k})
                samples.push_back(std::uint8_t(255 - ink));
        }
    }
    const DecodedPicture decoded = decodeBytes(encodeJpegSamples(size, c.space, samples, c.adobe));
    ASSERT_EQ(decoded.status, LoadStatus::Loaded) << decoded.problem.toStdString();
    ASSERT_EQ(decoded.image.format(), QImage::Format_RGB888);
    for (int i = 0; i < 4; ++i) {
        const QColor got = decoded.image.pixelColor((i % 2) * 16 + 8, (i / 2) * 16 + 8);
        EXPECT_LE(channelDifference(got, blocks[i].rgb), 8)
            << c.what << " block " << i << ": got " << got.name().toStdString() << ", want "
            << blocks[i].rgb.name().toStdString();
    }
}

// These names may hold spaces: with no name generator GoogleTest numbers the cases, and the text
// appears only through PrintTo and the failure messages.
INSTANTIATE_TEST_SUITE_P(Spaces, CmykJpeg,
                         ::testing::Values(CmykCase{"Adobe CMYK", JpegSpace::Cmyk, true},
                                           CmykCase{"Adobe YCCK", JpegSpace::Ycck, true},
                                           CmykCase{"plain CMYK", JpegSpace::Cmyk, false}));

} // namespace
