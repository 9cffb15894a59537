// Loading a listed picture for the grid: the header size read, the choice of
// the file, the scaled JPEG decoding and the bitmap reading straight into a
// thumbnail, and when a picture loaded ahead is still good.

#include "grid/GridLayout.h"
#include "grid/PictureFileChoice.h"
#include "grid/ThumbnailLoad.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/NearestScale.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileErrors.h"
#include "imaging/PictureHeader.h"
#include "imaging/ReducedBmp.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace {

// A smooth picture: colours change by at most about one level a pixel, as in
// most photos, so a picture decoded at a DCT scale (each pixel the mean of up
// to 8 x 8 pixels) and one reduced from full size (each pixel one of them)
// look alike.
QImage smooth(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        // Each row is fetched through scanLine because RGB888 rows are padded to a multiple of 4
        // bytes, so width * 3 need not be the distance between rows.
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // 128 plus or minus 100 stays within 28 to 228, so the conversion to uchar cannot wrap
            // and put a hard edge into the smooth picture.
            row[3 * x] = uchar(128 + 100 * std::sin(x / 97.0));
            row[3 * x + 1] = uchar(128 + 100 * std::cos(y / 83.0));
            row[3 * x + 2] = uchar(128 + 60 * std::sin((x + y) / 131.0));
        }
    }
    return image;
}

QByteArray jpegBytes(int width, int height, bool progressive = false)
{
    return encodeJpeg(smooth(width, height), 90, progressive);
}

// `jpeg` with `count` application segments of `bytes` bytes each right after
// its start marker, as cameras put Exif data and previews before the frame.
QByteArray withSegments(const QByteArray& jpeg, int count, int bytes)
{
    QByteArray out = jpeg.left(2);
    for (int i = 0; i < count; ++i) {
        // The length field of a JPEG segment counts its own two bytes but not the marker, and is
        // stored high byte first: 65000 bytes of content give 65002, written as FD EA. The field
        // holds 16 bits, so `bytes` must not exceed 65533.
        const int length = bytes + 2;
        out += char(0xFF);
        // The remainder keeps the marker within E1 to EE, the application segments, however many
        // are asked for.
        out += char(0xE1 + i % 14);
        out += char(length >> 8);
        out += char(length & 0xFF);
        out += QByteArray(bytes, char('a' + i));
    }
    return out + jpeg.mid(2);
}

// `jpeg` with the size its frame header declares replaced.
QByteArray declaring(QByteArray jpeg, int width, int height)
{
    // FF C0 marks a baseline frame, so `jpeg` must not be progressive. After the marker come two
    // length bytes and one precision byte, which puts the height at +5 and the width at +7, each
    // high byte first. A declared 64250 is written as FA FA.
    const int frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

// The first `count` bytes up to the start of the first scan's data.
QByteArray upToScan(const QByteArray& jpeg, int extra)
{
    // The scan header's length includes its own two bytes, so marker (2) plus length ends exactly
    // where the compressed data starts. `extra` is the number of bytes of that data to keep. The
    // uchar casts stop bytes above 7F from turning negative.
    const int scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    EXPECT_GT(scan, 0);
    const int length = (uchar(jpeg[scan + 2]) << 8) | uchar(jpeg[scan + 3]);
    return jpeg.left(scan + 2 + length + extra);
}

// Writes through Qt's BMP writer, which takes the palette and one-bit images and gives the readers
// input that does not come from encodeBmp.
QByteArray bmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes;
}

QImage palette(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours << qRgb(i * 16, 255 - i * 16, (i * 40) % 256);
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x / 3 + y / 5) % 16));
    return image;
}

QImage mono(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(20, 40, 60), qRgb(230, 220, 210)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x ^ y) >> 2 & 1));
    return image;
}

// ---------------------------------------------------------------------------
// The header size

struct HeaderCase {
    const char* name;
    // A function rather than the bytes, so a file is built when its case runs and not when the
    // table is set up.
    std::function<QByteArray()> bytes;
    std::optional<QSize> header;   // what the header read gives
    bool decodes;                  // whether Picture::load decodes the file
};

// GoogleTest finds this by the argument's type and prints the short name for a case instead of its
// raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeaderSize : public ::testing::TestWithParam<HeaderCase> {};

// Holds the header read against a full load of the same file. A file that decodes must have a
// header size, and the same one as the decoded picture; the reverse is not required, since a
// header can be readable where the decoding fails.
TEST_P(HeaderSize, AgreesWithTheDecoder)
{
    const HeaderCase& c = GetParam();
    TempFolder folder;
    // The case name is the file name too, so its extension takes part in the test.
    const QString path = folder.write(QString::fromLatin1(c.name), c.bytes());

    EXPECT_EQ(readPictureSize(path), c.header);
    Picture picture;
    const LoadStatus status = picture.load(path);
    EXPECT_EQ(status == LoadStatus::Loaded, c.decodes);
    if (status == LoadStatus::Loaded) {
        ASSERT_TRUE(c.header.has_value());
        EXPECT_EQ(picture.size(), *c.header);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeaderSize,
    ::testing::Values(
        HeaderCase{"baseline.jpg", [] { return jpegBytes(300, 200); }, QSize(300, 200), true},
        HeaderCase{"progressive.jpeg", [] { return jpegBytes(123, 77, true); }, QSize(123, 77), true},
        HeaderCase{"exif.JPG", [] { return withSegments(jpegBytes(64, 48), 1, 60000); }, QSize(64, 48), true},
        HeaderCase{"previews.jpg", [] { return withSegments(jpegBytes(50, 90), 3, 65000); }, QSize(50, 90), true},
        HeaderCase{"cut-in-scan.jpg", [] { return upToScan(jpegBytes(400, 300), 500); }, QSize(400, 300), true},
        HeaderCase{"cut-in-header.jpg", [] { return jpegBytes(400, 300).left(30); }, std::nullopt, false},
        HeaderCase{"segment-past-end.jpg", [] { return withSegments(jpegBytes(40, 30), 1, 5000).left(2000); },
                   std::nullopt, false},
        HeaderCase{"huge-claim.jpg", [] { return declaring(jpegBytes(16, 16), 64250, 64250); }, QSize(64250, 64250),
                   false},
        HeaderCase{"no-pixels.jpg", [] { return declaring(jpegBytes(16, 16), 0, 16); }, std::nullopt, false},
        HeaderCase{"text.jpg", [] { return QByteArray("this is no picture"); }, std::nullopt, false},
        HeaderCase{"empty.jpg", [] { return QByteArray(); }, std::nullopt, false},
        HeaderCase{"colour.bmp", [] { return encodeBmp(smooth(45, 30)); }, QSize(45, 30), true},
        HeaderCase{"palette.bmp", [] { return bmpBytes(palette(33, 21)); }, QSize(33, 21), true},
        HeaderCase{"mono.bmp", [] { return bmpBytes(mono(17, 9)); }, QSize(17, 9), true},
        HeaderCase{"text.bmp", [] { return QByteArray("this is no picture"); }, std::nullopt, false},
        HeaderCase{"jpeg-inside.bmp", [] { return jpegBytes(20, 20); }, std::nullopt, false},
        HeaderCase{"empty.bmp", [] { return QByteArray(); }, std::nullopt, false},
        HeaderCase{"notes.txt", [] { return jpegBytes(20, 20); }, std::nullopt, false}));

TEST(HeaderSize, UnreadableFilesThrowLikeTheDecoder)
{
    TempFolder folder;
    // A folder with a picture's name exists but cannot be read as a file, so it has to throw as a
    // missing file does. An empty file, in contrast, can be read and merely yields no size.
    folder.makeFolder(QStringLiteral("folder.jpg"));
    for (const char* name : {"missing.jpg", "folder.jpg", "missing.bmp"}) {
        const QString path = folder.file(QString::fromLatin1(name));
        EXPECT_THROW(readPictureSize(path), FileReadError) << name;
        Picture picture;
        EXPECT_THROW(picture.load(path), FileReadError) << name;
    }
}

// ---------------------------------------------------------------------------
// The file that shows a listed picture

struct ChoiceCase {
    const char* label;
    const char* fileName;
    QStringList present;           // prepared thumbnails that exist; "name/" a folder
    bool withThumbDir;
    const char* chosen;            // "" no picture; "=" the picture itself; else the prepared one
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.label;
}

class PictureChoice : public ::testing::TestWithParam<ChoiceCase> {};

// The picture itself is not written to its folder, and the prepared files hold just an "x": the
// choice rests on names and on which prepared files exist, not on any content.
TEST_P(PictureChoice, FollowsTheCandidateOrder)
{
    const ChoiceCase& c = GetParam();
    TempFolder pictures;
    TempFolder thumbs;
    for (const QString& name : c.present) {
        if (name.endsWith(QLatin1Char('/')))
            thumbs.makeFolder(name);
        else
            thumbs.write(name, "x");
    }
    const QString fileName = QString::fromLatin1(c.fileName);
    // An empty folder path stands for having no prepared thumbnails, and then the picture itself
    // is chosen even if a fitting prepared file exists elsewhere.
    const std::optional<PictureFileChoice> choice =
        choosePictureFile(fileName, pictures.path(), c.withThumbDir ? thumbs.path() : QString(), QStringLiteral("s_"));
    const QString chosen = QString::fromLatin1(c.chosen);
    // The name check and the choice must agree: a choice comes back exactly for names that count
    // as pictures.
    EXPECT_EQ(isPictureFileName(fileName), !chosen.isEmpty());
    if (chosen.isEmpty()) {
        EXPECT_FALSE(choice.has_value());
        return;
    }
    ASSERT_TRUE(choice.has_value());
    if (chosen == QLatin1String("=")) {
        EXPECT_EQ(choice->path, pictures.path() + fileName);
        EXPECT_FALSE(choice->prepared);
    } else {
        EXPECT_EQ(choice->path, thumbs.path() + chosen);
        EXPECT_TRUE(choice->prepared);
    }
}

// Each case drops the candidate that won before it, which shows the order: for a.jpg it is
// s_a.jpg, s_a.bmp, then s_a.jpeg. Names are built as prefix, stem and extension, so ".jpg" with
// an empty stem leads to s_.bmp, and a plain a.jpg without the prefix does not count. "jpg"
// without a dot has no extension and is no picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureChoice,
    ::testing::Values(
        ChoiceCase{"no thumbnail folder", "a.jpg", {"s_a.jpg"}, false, "="},
        ChoiceCase{"same name first", "a.jpg", {"s_a.jpg", "s_a.bmp", "s_a.jpeg"}, true, "s_a.jpg"},
        ChoiceCase{"then bmp", "a.jpg", {"s_a.bmp", "s_a.jpeg"}, true, "s_a.bmp"},
        ChoiceCase{"then jpeg", "a.JPG", {"s_a.jpeg"}, true, "s_a.jpeg"},
        ChoiceCase{"jpg for a bitmap", "b.bmp", {"s_b.jpg", "s_b.jpeg"}, true, "s_b.jpg"},
        ChoiceCase{"none exists", "a.jpg", {"a.jpg", "s_b.jpg"}, true, "="},
        ChoiceCase{"a folder is no candidate", "a.jpg", {"s_a.jpg/", "s_a.bmp/", "s_a.jpeg"}, true, "s_a.jpeg"},
        ChoiceCase{"name that is only an extension", ".jpg", {"s_.bmp"}, true, "s_.bmp"},
        ChoiceCase{"not a picture", "a.gif", {"s_a.gif", "s_a.jpg"}, true, ""},
        ChoiceCase{"no extension", "jpg", {"s_jpg"}, true, ""},
        ChoiceCase{"jpe is no picture", "a.jpe", {}, false, ""}));

// ---------------------------------------------------------------------------
// Scaled decoding for the grid

struct ReduceCase {
    QSize full;
    // The side of the square area the picture is fitted to, keeping its proportions: 1600 x 1200
    // in 132 becomes 132 x 99.
    int imageSize;
};

void PrintTo(const ReduceCase& c, std::ostream* os)
{
    *os << c.full.width() << "x" << c.full.height() << " in " << c.imageSize;
}

class ScaledThumbnail : public ::testing::TestWithParam<ReduceCase> {};

// The thumbnail made by DCT-scaled decoding is the size the grid fits the
// picture to, and looks like the one made by decoding at full size and
// dropping rows and columns.
TEST_P(ScaledThumbnail, MatchesAFullDecodeReducedByDroppingPixels)
{
    const ReduceCase& c = GetParam();
    TempFolder folder;
    folder.write(QStringLiteral("p.jpg"), jpegBytes(c.full.width(), c.full.height()));

    const ThumbnailPicture thumbnail =
        loadThumbnail(ThumbnailRequest{QStringLiteral("p.jpg"), folder.path(), {}, {}, c.imageSize});
    ASSERT_EQ(thumbnail.status, LoadStatus::Loaded);
    EXPECT_FALSE(thumbnail.error);
    EXPECT_FALSE(thumbnail.prepared);
    EXPECT_EQ(thumbnail.fullSize, c.full);
    // The size comes from the grid's own function, so a thumbnail one pixel off would fail here
    // rather than shift the layout. It must also hold before the loops below, which read both
    // images by the same bounds.
    const QSize fitted = fittedPictureSize(c.full, c.imageSize);
    ASSERT_EQ(thumbnail.reduced.size(), fitted);
    EXPECT_EQ(thumbnail.reduced.format(), QImage::Format_RGB888);

    Picture full;
    ASSERT_EQ(full.load(folder.file(QStringLiteral("p.jpg"))), LoadStatus::Loaded);
    const QImage expected = full.scaled(fitted);
    double total = 0;
    int largest = 0;
    for (int y = 0; y < fitted.height(); ++y) {
        // Rows are compared through their own pointers, and only width * 3 bytes of each, because
        // the padding at a row's end has no defined content.
        const uchar* a = thumbnail.reduced.constScanLine(y);
        const uchar* b = expected.constScanLine(y);
        for (int i = 0; i < fitted.width() * 3; ++i) {
            const int difference = std::abs(int(a[i]) - int(b[i]));
            total += difference;
            largest = std::max(largest, difference);
        }
    }
    const double mean = total / (double(fitted.width()) * fitted.height() * 3);
    // Scaled decoding averages pixels where the reference picks single ones, so equality cannot be
    // asked for. At 132 x 99 there are 39204 channel values, and their differences must add up to
    // less than 78408. The second limit catches a small wrong patch, such as a bad edge, that the
    // mean would hide.
    EXPECT_LT(mean, 2.0);
    EXPECT_LT(largest, 24);
}

// The sizes cover exact and uneven reductions, an upright picture, one smaller than its area (100
// x 60), and a strip (2000 x 50) that shrinks to a height of about three pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaledThumbnail,
                         ::testing::Values(ReduceCase{{1600, 1200}, 132}, ReduceCase{{800, 600}, 132},
                                           ReduceCase{{333, 777}, 132}, ReduceCase{{640, 480}, 200},
                                           ReduceCase{{1000, 1000}, 32}, ReduceCase{{100, 60}, 132},
                                           ReduceCase{{2000, 50}, 132}));

// The same bitmap stored top down: the rows in the opposite order and the
// height negative.
QByteArray topDown(const QByteArray& bottomUp)
{
    // Reads a little-endian 32-bit header field. Going through quint8 keeps a byte above 7F from
    // spreading its sign over the higher bytes.
    const auto field = [&bottomUp](int at) {
        return qint32(quint8(bottomUp[at]) | quint8(bottomUp[at + 1]) << 8 | quint8(bottomUp[at + 2]) << 16
                      | quint32(quint8(bottomUp[at + 3])) << 24);
    };
    // In a BMP header the start of the pixel data is at 10, the width at 18, the height at 22 and
    // the bits per pixel at 28. The height must be positive on entry: with a negative one the loop
    // below would copy no row.
    const int offset = field(10);
    const int width = field(18);
    const int height = field(22);
    const int bits = quint8(bottomUp[28]) | quint8(bottomUp[29]) << 8;
    // BMP rows are padded to 4 bytes: 160 pixels of 24 bits take 480 bytes with no padding, while
    // 45 pixels take 135 and are stored as 136.
    const int stride = (width * bits + 31) / 32 * 4;
    QByteArray result = bottomUp.left(offset);
    for (int row = height - 1; row >= 0; --row)
        result += bottomUp.mid(offset + row * stride, stride);
    const qint32 negative = -height;
    // The negative height goes back low byte first: -120 is FFFFFF88 and is written as 88 FF FF
    // FF. The unsigned cast keeps the shifts free of sign bits.
    for (int i = 0; i < 4; ++i)
        result[22 + i] = char(quint32(negative) >> (8 * i));
    return result;
}

// A bitmap read straight into a thumbnail is exactly readBmp's picture
// reduced; one scratch picture serves every bitmap in turn, and the part
// short pixel data leaves out is black, not what the bitmap before left.
TEST(BitmapThumbnail, IsTheFullPictureReducedWhateverCameBefore)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        int imageSize;
    };
    const QByteArray colour = encodeBmp(smooth(160, 120));
    // The order matters: the short files follow a complete one of the same size, so pixels left in
    // the scratch picture would show up in them. A third of the colour file holds about 40 of its
    // 120 rows; the lower part of the picture survives when stored bottom up, the upper part when
    // stored top down.
    const Case cases[] = {
        {"24-bit", colour, 132},
        {"24-bit, short pixel data", colour.left(colour.size() / 3), 132},
        {"24-bit again", colour, 50},
        {"top down", topDown(colour), 132},
        {"top down, short pixel data", topDown(colour).left(colour.size() / 3), 132},
        {"palette", bmpBytes(palette(90, 140)), 132},
        {"palette, short pixel data", bmpBytes(palette(90, 140)).left(3000), 132},
        {"one bit", bmpBytes(mono(77, 31)), 132},
        {"32-bit", bmpBytes(smooth(40, 30).convertToFormat(QImage::Format_ARGB32)), 132},
        {"enlarged", encodeBmp(smooth(20, 10)), 132},
    };
    // Declared outside the loop so that it carries its content and size from one case into the
    // next.
    QImage scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QBuffer whole;
        // setData has to come before open, as QBuffer refuses new data once it is open. Each
        // reader gets a buffer of its own because reading moves the position.
        whole.setData(c.bytes);
        whole.open(QIODevice::ReadOnly);
        const DecodedPicture full = readBmp(whole);
        ASSERT_EQ(full.status, LoadStatus::Loaded);
        const QSize fitted = fittedPictureSize(full.fullSize, c.imageSize);

        QBuffer reduced;
        reduced.setData(c.bytes);
        reduced.open(QIODevice::ReadOnly);
        const DecodedPicture thumbnail =
            readBmpReduced(reduced, [&](QSize size) { return fittedPictureSize(size, c.imageSize); }, scratch);
        ASSERT_EQ(thumbnail.status, LoadStatus::Loaded);
        EXPECT_EQ(thumbnail.fullSize, full.fullSize);
        EXPECT_EQ(thumbnail.image.format(), QImage::Format_RGB888);
        // Equality is exact here, unlike for JPEG files, because both ways must keep the very same
        // source pixels.
        EXPECT_EQ(thumbnail.image, scaleNearest(full.image, fitted));
    }
}

TEST(BitmapThumbnail, RefusesWhatReadBmpRefuses)
{
    // 54 bytes are the two BMP headers, 14 and 40, without any pixel data.
    const QByteArray header = encodeBmp(smooth(8, 8)).left(54);
    QByteArray huge = header;
    // The width is stored low byte first in bytes 18 to 21, so 0x40 in the last one makes
    // 1073741824 pixels, whose row length in bits no longer fits into 32 bits. The case cut at 20
    // bytes ends inside this same field.
    huge[18] = huge[19] = huge[20] = char(0);
    huge[21] = char(0x40);  // width 0x40000000
    const QByteArray cases[] = {QByteArray("not a bitmap at all"), jpegBytes(10, 10), header.left(20), huge};
    QImage scratch;
    for (const QByteArray& bytes : cases) {
        QBuffer a;
        a.setData(bytes);
        a.open(QIODevice::ReadOnly);
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        EXPECT_EQ(readBmp(a).status, LoadStatus::NotDecodable);
        // The function answers with a usable size whatever it is asked, so a refusal must come
        // from the bitmap and not from the target size.
        EXPECT_EQ(readBmpReduced(b, [](QSize) { return QSize(10, 10); }, scratch).status, LoadStatus::NotDecodable);
    }
}

TEST(ThumbnailLoad, WhatCannotBeLoaded)
{
    TempFolder folder;
    folder.write(QStringLiteral("text.jpg"), "text");
    folder.write(QStringLiteral("empty.bmp"));
    folder.write(QStringLiteral("notes.txt"), jpegBytes(10, 10));
    const auto load = [&](const char* name) {
        return loadThumbnail(ThumbnailRequest{QString::fromLatin1(name), folder.path(), {}, {}, 132});
    };

    // Readable content that is no picture is reported through the status alone; `error` stays
    // empty, which sets it apart from the missing file below.
    const ThumbnailPicture broken = load("text.jpg");
    EXPECT_EQ(broken.status, LoadStatus::NotDecodable);
    EXPECT_FALSE(broken.error);
    EXPECT_TRUE(broken.reduced.isNull());
    EXPECT_EQ(load("empty.bmp").status, LoadStatus::NotDecodable);

    // A name that is no picture is not even looked at.
    const ThumbnailPicture other = load("notes.txt");
    EXPECT_EQ(other.status, LoadStatus::NotDecodable);
    EXPECT_FALSE(other.error);
    EXPECT_TRUE(other.path.isEmpty());
    EXPECT_FALSE(other.before.exists);

    // A file that cannot be read is an error for the build to report.
    const ThumbnailPicture missing = load("missing.jpg");
    // The failure is carried inside the result instead of being thrown by loadThumbnail. This must
    // be an ASSERT, since rethrowing an empty exception pointer is undefined.
    ASSERT_TRUE(missing.error);
    EXPECT_THROW(std::rethrow_exception(missing.error), FileReadError);
    EXPECT_TRUE(missing.reduced.isNull());
}

TEST(ThumbnailLoad, PreparedThumbnailIsShownWithoutItsPictureSize)
{
    TempFolder pictures;
    TempFolder thumbs;
    pictures.write(QStringLiteral("a.jpg"), jpegBytes(400, 300));
    // The prepared thumbnail is upright and the picture is wide, so the sizes below tell which
    // file was read. fullSize is then that of the prepared file, 30 x 60, not the picture's 400 x
    // 300.
    thumbs.write(QStringLiteral("s_a.bmp"), encodeBmp(smooth(30, 60)));
    const ThumbnailPicture thumbnail =
        loadThumbnail(ThumbnailRequest{QStringLiteral("a.jpg"), pictures.path(), thumbs.path(), QStringLiteral("s_"), 100});
    ASSERT_EQ(thumbnail.status, LoadStatus::Loaded);
    EXPECT_TRUE(thumbnail.prepared);
    EXPECT_EQ(thumbnail.path, thumbs.file(QStringLiteral("s_a.bmp")));
    EXPECT_EQ(thumbnail.fullSize, QSize(30, 60));
    // The height fills the area, 60 to 100, and the width follows in proportion, 30 to 50: small
    // pictures are enlarged.
    EXPECT_EQ(thumbnail.reduced.size(), QSize(50, 100));
}

// ---------------------------------------------------------------------------
// Whether a picture loaded earlier still holds

TEST(ThumbnailLoad, LoadedAheadHoldsOnlyWhileNothingChanged)
{
    struct Case {
        const char* label;
        // A case may change the files in either folder or, through `now`, the request the loaded
        // picture is held against.
        std::function<void(const TempFolder& pictures, const TempFolder& thumbs, ThumbnailRequest& now)> change;
        bool current;
    };
    const Case cases[] = {
        {"nothing changed", [](const TempFolder&, const TempFolder&, ThumbnailRequest&) {}, true},
        {"the file was written again",
         [](const TempFolder& pictures, const TempFolder&, ThumbnailRequest&) {
             pictures.write(QStringLiteral("a.jpg"), jpegBytes(40, 20));
         },
         false},
        {"the file was removed",
         [](const TempFolder& pictures, const TempFolder&, ThumbnailRequest&) {
             QFile::remove(pictures.file(QStringLiteral("a.jpg")));
         },
         false},
        {"another picture took its name",
         [](const TempFolder& pictures, const TempFolder&, ThumbnailRequest&) {
             pictures.write(QStringLiteral("b.jpg"), jpegBytes(40, 20));
             // The old file has to go first, because QFile::rename does not replace an existing
             // one.
             QFile::remove(pictures.file(QStringLiteral("a.jpg")));
             QFile::rename(pictures.file(QStringLiteral("b.jpg")), pictures.file(QStringLiteral("a.jpg")));
         },
         false},
        {"a prepared thumbnail appeared",
         [](const TempFolder&, const TempFolder& thumbs, ThumbnailRequest&) {
             // The request's prefix is empty, so a file with the picture's own name in the
             // thumbnail folder is already a candidate and would now be chosen.
             thumbs.write(QStringLiteral("a.jpg"), jpegBytes(10, 10));
         },
         false},
        {"the picture area changed",
         [](const TempFolder&, const TempFolder&, ThumbnailRequest& now) { now.imageSize = 100; }, false},
        {"the prefix changed",
         [](const TempFolder&, const TempFolder&, ThumbnailRequest& now) { now.thumbPrefix = QStringLiteral("t_"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // New folders for each case keep one case's changes away from the next. The load must come
        // before the change, since the result is judged by what it noted at that time.
        TempFolder pictures;
        TempFolder thumbs;
        pictures.write(QStringLiteral("a.jpg"), jpegBytes(60, 40));
        const ThumbnailRequest request{QStringLiteral("a.jpg"), pictures.path(), thumbs.path(), {}, 132};
        const ThumbnailPicture loaded = loadThumbnail(request);
        ASSERT_EQ(loaded.status, LoadStatus::Loaded);
        ThumbnailRequest now = request;
        c.change(pictures, thumbs, now);
        EXPECT_EQ(isStillCurrent(loaded, now), c.current);
    }
}

TEST(ThumbnailLoad, AReadErrorHoldsWhileTheFileIsStillMissing)
{
    TempFolder pictures;
    const ThumbnailRequest request{QStringLiteral("a.jpg"), pictures.path(), {}, {}, 132};
    const ThumbnailPicture missing = loadThumbnail(request);
    ASSERT_TRUE(missing.error);
    // A failed load can be kept like a good one: while the file is still absent, trying again
    // would give the same error. Once the file exists, the noted state no longer matches and the
    // picture has to be loaded.
    EXPECT_TRUE(isStillCurrent(missing, request));
    pictures.write(QStringLiteral("a.jpg"), jpegBytes(60, 40));
    EXPECT_FALSE(isStillCurrent(missing, request));
}

} // namespace
