#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"

#include "ImagingFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <ostream>

#include <random>

namespace {

DecodedPicture decodeJpegBytes(const QByteArray& bytes, const DecodeOptions& options = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeJpeg(buffer, options);
}

DecodedPicture readBmpBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readBmp(buffer);
}

// A decoded picture must be whole: pixels of the reported size (or of its
// scaled size), in the program's format.
void expectConsistent(const DecodedPicture& decoded)
{
    if (decoded.status == LoadStatus::Loaded) {
        EXPECT_FALSE(decoded.image.isNull());
        EXPECT_EQ(decoded.image.format(), QImage::Format_RGB888);
        EXPECT_FALSE(decoded.fullSize.isEmpty());
        EXPECT_LE(decoded.image.width(), decoded.fullSize.width());
        EXPECT_LE(decoded.image.height(), decoded.fullSize.height());
    } else {
        EXPECT_TRUE(decoded.image.isNull());
        EXPECT_FALSE(decoded.problem.isEmpty());
    }
}

// ---------------------------------------------------------------------------
// Truncated JPEG files decode partly

struct TruncationCase {
    const char* what;
    bool progressive;
    // Where to cut, from the offsets of the first scan header and the size.
    qsizetype (*cut)(qsizetype scanAt, qsizetype size);
    LoadStatus status;
};

void PrintTo(const TruncationCase& c, std::ostream* os)
{
    *os << c.what;
}

class TruncatedJpeg : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(TruncatedJpeg, DecodesWhatIsThere)
{
    const TruncationCase& c = GetParam();
    const QImage source = noisyPicture({96, 96}, 3);
    const QByteArray whole = encodeJpeg(source, 90, c.progressive);
    const std::vector<qsizetype> scans = markerOffsets(whole, 0xDA);
    ASSERT_FALSE(scans.empty());
    const qsizetype cut = c.cut(scans.front(), whole.size());
    const QByteArray truncated = whole.left(cut);

    const DecodedPicture full = decodeJpegBytes(whole);
    ASSERT_EQ(full.status, LoadStatus::Loaded);
    EXPECT_EQ(full.warnings, 0);

    for (const DecodeOptions& options : {DecodeOptions::fullSize(), DecodeOptions::covering({12, 12})}) {
        const DecodedPicture decoded = decodeJpegBytes(truncated, options);
        EXPECT_EQ(decoded.status, c.status) << c.what << ": " << decoded.problem.toStdString();
        expectConsistent(decoded);
        if (decoded.status != LoadStatus::Loaded)
            continue;
        EXPECT_GE(decoded.warnings, 1) << c.what;
        EXPECT_FALSE(decoded.problem.isEmpty());
        EXPECT_EQ(decoded.fullSize, QSize(96, 96));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, TruncatedJpeg,
    ::testing::Values(
        TruncationCase{"only the start marker", false, [](qsizetype, qsizetype) { return qsizetype(2); },
                       LoadStatus::NotDecodable},
        TruncationCase{"in the tables", false, [](qsizetype scan, qsizetype) { return scan / 2; },
                       LoadStatus::NotDecodable},
        TruncationCase{"before the first scan", false, [](qsizetype scan, qsizetype) { return scan; },
                       LoadStatus::NotDecodable},
        TruncationCase{"just after the scan header", false,
                       [](qsizetype scan, qsizetype) { return scan + 16; }, LoadStatus::Loaded},
        TruncationCase{"in the middle", false, [](qsizetype, qsizetype size) { return size / 2; },
                       LoadStatus::Loaded},
        TruncationCase{"without the end marker", false, [](qsizetype, qsizetype size) { return size - 2; },
                       LoadStatus::Loaded},
        TruncationCase{"progressive, after the first scan header", true,
                       [](qsizetype scan, qsizetype) { return scan + 16; }, LoadStatus::Loaded},
        TruncationCase{"progressive, in the middle", true, [](qsizetype, qsizetype size) { return size / 2; },
                       LoadStatus::Loaded}));

// The rows a truncated baseline file still holds are decoded exactly as from
// the whole file; the missing rows come out grey.
TEST(TruncatedJpeg, KeepsTheRowsThatArrivedAndGreysTheRest)
{
    const QByteArray whole = encodeJpeg(noisyPicture({96, 96}, 5), 90, false);
    const DecodedPicture full = decodeJpegBytes(whole);
    const DecodedPicture partial = decodeJpegBytes(whole.left(whole.size() / 2));
    ASSERT_EQ(partial.status, LoadStatus::Loaded);
    ASSERT_EQ(partial.image.size(), QSize(96, 96));

    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(memcmp(partial.image.constScanLine(y), full.image.constScanLine(y), 96 * 3), 0) << "row " << y;
    const uchar* last = partial.image.constScanLine(95);
    for (int i = 0; i < 96 * 3; ++i)
        ASSERT_EQ(last[i], 128) << "byte " << i << " of the last row";
}

// ---------------------------------------------------------------------------
// Pictures declaring more pixels than their files can hold

struct DeclaredSizeCase {
    int width;
    int height;
    qsizetype fileBytes; // the file is padded to this size (0: left as it is)
    LoadStatus status;
    bool libjpegRefuses = false; // beyond the 65500 pixels a side libjpeg reads at all
};

void PrintTo(const DeclaredSizeCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << " in " << c.fileBytes << " bytes";
}

class DeclaredJpegSize : public ::testing::TestWithParam<DeclaredSizeCase> {};

// A file whose frame header claims a huge picture, decoded at 1/8 as the grid
// does.  Up to 4096 x 4096 pixels any file may claim; beyond, the file must
// hold a byte for every 2048 pixels: 16384 x 16384 needs 131072 bytes.
TEST_P(DeclaredJpegSize, RefusedWhenTheFileIsTooSmallForIt)
{
    const DeclaredSizeCase& c = GetParam();
    const QByteArray small = encodeJpeg(noisyPicture({64, 64}, 9), 90, false);
    QByteArray claiming = withDeclaredSize(small, c.width, c.height);
    // Small enough for every row: 4097 x 4096 pixels need 8194 bytes.
    ASSERT_LT(claiming.size(), 8194);
    if (c.fileBytes > 0)
        claiming.append(QByteArray(c.fileBytes - claiming.size(), '\0'));

    const DecodedPicture decoded = decodeJpegBytes(claiming, DecodeOptions::covering({1, 1}));
    EXPECT_EQ(decoded.status, c.status) << decoded.problem.toStdString();
    EXPECT_FALSE(decoded.tooLarge);
    if (!c.libjpegRefuses)
        EXPECT_EQ(decoded.fullSize, QSize(c.width, c.height));
    expectConsistent(decoded);
    if (decoded.status == LoadStatus::Loaded) {
        EXPECT_EQ(decoded.image.size(), QSize((c.width + 7) / 8, (c.height + 7) / 8));
        EXPECT_GE(decoded.warnings, 1); // the data ends long before the picture
    } else if (!c.libjpegRefuses) {
        // Refused for its size, not for anything the decoder met later.
        EXPECT_TRUE(decoded.problem.contains(QString::number(c.width))) << decoded.problem.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DeclaredJpegSize,
                         ::testing::Values(DeclaredSizeCase{4096, 4096, 0, LoadStatus::Loaded},
                                           DeclaredSizeCase{4097, 4096, 0, LoadStatus::NotDecodable},
                                           DeclaredSizeCase{16384, 16384, 131072, LoadStatus::Loaded},
                                           DeclaredSizeCase{16384, 16384, 131071, LoadStatus::NotDecodable},
                                           DeclaredSizeCase{65500, 4096, 131000, LoadStatus::Loaded},
                                           DeclaredSizeCase{65500, 4096, 130999, LoadStatus::NotDecodable},
                                           DeclaredSizeCase{64250, 64250, 1400, LoadStatus::NotDecodable},
                                           DeclaredSizeCase{65535, 65535, 0, LoadStatus::NotDecodable, true}));

TEST(DeclaredJpegSize, HugeClaimAtFullSizeIsNotDecodable)
{
    // 1.4 KB claiming 64250 x 64250: 12 GB of pixels.
    QByteArray bomb = withDeclaredSize(encodeJpeg(gradientPicture({16, 16}), 50, false), 64250, 64250);
    bomb.append(QByteArray(1400 - bomb.size(), '\0'));
    TempFolder folder;
    Picture picture;
    EXPECT_EQ(picture.load(folder.write("bomb.jpg", bomb)), LoadStatus::NotDecodable);
    EXPECT_TRUE(picture.isEmpty());
    EXPECT_FALSE(picture.tooLarge());
    EXPECT_EQ(picture.refusalText(QStringLiteral("bomb.jpg")), QStringLiteral("ファイルbomb.jpgは展開できない形式でした。"));
}

TEST(DeclaredJpegSize, NoPixelsIsNotDecodable)
{
    const QByteArray small = encodeJpeg(gradientPicture({16, 16}), 50, false);
    for (const QSize size : {QSize(0, 16), QSize(16, 0)}) {
        const DecodedPicture decoded = decodeJpegBytes(withDeclaredSize(small, size.width(), size.height()));
        EXPECT_EQ(decoded.status, LoadStatus::NotDecodable) << size.width() << "x" << size.height();
    }
}

TEST(DeclaredBitmapSize, RefusedAboveTheLimit)
{
    // 1 bit per pixel: Qt itself would read 16385 x 16385 in 32 MB and leave
    // the missing rows empty; the program would then need 768 MB.
    for (const QSize size : {QSize(16385, 16385), QSize(30000, 30000), QSize(100000, 100000)}) {
        const DecodedPicture decoded = readBmpBytes(bitmapFile(size.width(), size.height(), 1, QByteArray(64, '\x55')));
        EXPECT_EQ(decoded.status, LoadStatus::NotDecodable) << size.width();
        EXPECT_TRUE(decoded.image.isNull());
    }
}

// Below that limit a bitmap must still come in a file of a byte for every
// 2048 of its pixels once it is larger than 4096 x 4096: 8192 x 4096 needs
// 16384 bytes (here: 62 bytes of headers and palette, then pixel data).
TEST(DeclaredBitmapSize, RefusedWhenTheFileIsTooSmallForIt)
{
    struct Case {
        QSize size;
        int pixelBytes;
        LoadStatus status;
    };
    const Case cases[] = {
        {{4096, 4096}, 64, LoadStatus::Loaded},
        {{4097, 4096}, 64, LoadStatus::NotDecodable},
        {{16000, 16000}, 64, LoadStatus::NotDecodable},
        {{8192, 4096}, 16384 - 62, LoadStatus::Loaded},
        {{8192, 4096}, 16384 - 63, LoadStatus::NotDecodable},
        // Stored top down (a negative height): just as large.
        {{4096, -4096}, 64, LoadStatus::Loaded},
        {{8192, -4096}, 64, LoadStatus::NotDecodable},
        {{16000, -16000}, 64, LoadStatus::NotDecodable},
        {{100000, -100000}, 64, LoadStatus::NotDecodable},
    };
    for (const Case& c : cases) {
        const QByteArray file = bitmapFile(c.size.width(), c.size.height(), 1, QByteArray(c.pixelBytes, '\x55'));
        const DecodedPicture decoded = readBmpBytes(file);
        EXPECT_EQ(decoded.status, c.status) << c.size.width() << "x" << c.size.height() << " in " << file.size();
        EXPECT_FALSE(decoded.tooLarge);
        expectConsistent(decoded);
    }
}

TEST(DeclaredBitmapSize, ShortPixelDataStillDecodes)
{
    // 256 x 256 at 1 bit per pixel needs 8 KB; give it 1 KB.
    const DecodedPicture decoded = readBmpBytes(bitmapFile(256, 256, 1, QByteArray(1024, '\xFF')));
    EXPECT_EQ(decoded.status, LoadStatus::Loaded) << decoded.problem.toStdString();
    EXPECT_EQ(decoded.fullSize, QSize(256, 256));
    expectConsistent(decoded);
    // 1 KB fills the bottom 32 rows (stored first) with white; the rows the
    // file lacks are palette colour 0, black, not left-over memory.
    ASSERT_EQ(decoded.image.size(), QSize(256, 256));
    EXPECT_EQ(decoded.image.pixelColor(0, 255), QColor(255, 255, 255));
    EXPECT_EQ(decoded.image.pixelColor(255, 224), QColor(255, 255, 255));
    for (const int y : {0, 100, 223})
        for (const int x : {0, 128, 255})
            EXPECT_EQ(decoded.image.pixelColor(x, y), QColor(0, 0, 0)) << x << "," << y;
}

TEST(DeclaredBitmapSize, NoPixelsIsNotDecodable)
{
    for (const QSize size : {QSize(0, 10), QSize(10, 0)}) {
        const DecodedPicture decoded = readBmpBytes(bitmapFile(size.width(), size.height(), 24, QByteArray(64, 0)));
        EXPECT_EQ(decoded.status, LoadStatus::NotDecodable) << size.width() << "x" << size.height();
    }
}

// ---------------------------------------------------------------------------
// Garbage

struct GarbageCase {
    const char* what;
    QByteArray bytes;
};

void PrintTo(const GarbageCase& c, std::ostream* os)
{
    *os << c.what;
}

class Garbage : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(Garbage, IsNotDecodableEitherWay)
{
    const GarbageCase& c = GetParam();
    TempFolder folder;
    for (const char* name : {"garbage.jpg", "garbage.bmp"}) {
        Picture picture;
        EXPECT_EQ(picture.load(folder.write(name, c.bytes)), LoadStatus::NotDecodable) << c.what << " as " << name;
        EXPECT_TRUE(picture.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Garbage,
    ::testing::Values(GarbageCase{"one byte", QByteArray(1, 'x')}, GarbageCase{"two zero bytes", QByteArray(2, '\0')},
                      GarbageCase{"random 100 bytes", randomBytes(100, 1)},
                      GarbageCase{"random 64 KB", randomBytes(65536, 2)},
                      GarbageCase{"random 200 KB", randomBytes(200000, 3)},
                      GarbageCase{"a JPEG start marker alone", QByteArray("\xFF\xD8", 2)},
                      GarbageCase{"a JPEG start and end marker", QByteArray("\xFF\xD8\xFF\xD9", 4)},
                      GarbageCase{"a bitmap signature alone", QByteArray("BM")},
                      GarbageCase{"HTML", QByteArray("<html><body>not a picture</body></html>")}));

// Random damage to valid files: every result is either a consistent picture
// or NotDecodable, never a crash, an exception or a hang.
TEST(DamagedFiles, JpegWithRandomBytesChanged)
{
    const QByteArray baseline = encodeJpeg(noisyPicture({48, 40}, 13), 80, false);
    const QByteArray progressive = encodeJpeg(noisyPicture({48, 40}, 13), 80, true);
    std::mt19937 random(2024);
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = round % 2 ? progressive : baseline;
        const int changes = 1 + int(random() % 8);
        for (int i = 0; i < changes; ++i)
            damaged[qsizetype(random() % quint32(damaged.size()))] = char(random() & 0xFF);
        const DecodeOptions options = round % 3 ? DecodeOptions::fullSize() : DecodeOptions::covering({10, 10});
        const DecodedPicture decoded = decodeJpegBytes(damaged, options);
        expectConsistent(decoded);
        (decoded.status == LoadStatus::Loaded ? loaded : refused)++;
    }
    // Most single changes hit the entropy-coded data, which only warns.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST(DamagedFiles, BitmapWithRandomBytesChanged)
{
    std::mt19937 random(99);
    const QByteArray original = encodeBmp(noisyPicture({33, 17}, 1));
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = original;
        // Aim at the headers, where a change matters.
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i)
            damaged[qsizetype(random() % 54)] = char(random() & 0xFF);
        const DecodedPicture decoded = readBmpBytes(damaged);
        expectConsistent(decoded);
        (decoded.status == LoadStatus::Loaded ? loaded : refused)++;
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// ---------------------------------------------------------------------------
// Hand-made broken files

struct FixtureCase {
    const char* name;
    LoadStatus status;
};

void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(BrokenFixture, LoadsAsExpected)
{
    const QString path = QStringLiteral(ZELVORA_TEST_DATA "/imaging/") + QString::fromUtf8(GetParam().name);
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    Picture picture;
    EXPECT_EQ(picture.load(path), GetParam().status) << picture.problem().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFixture,
                         ::testing::Values(FixtureCase{"missing-quant-tables.jpg", LoadStatus::NotDecodable},
                                           FixtureCase{"undefined-scan-component.jpg", LoadStatus::NotDecodable},
                                           FixtureCase{"bogus-huffman-table.jpg", LoadStatus::NotDecodable}));

// ---------------------------------------------------------------------------
// A progressive file with a great many scans

// The last scan of `progressive` repeated until the file has `scans` scans.
// Each repetition only draws a warning ("inconsistent progression"), so
// without a limit the decoder would go through all of them.
QByteArray withRepeatedLastScan(const QByteArray& progressive, int scans)
{
    const std::vector<qsizetype> starts = markerOffsets(progressive, 0xDA);
    const qsizetype lastScan = starts.back();
    const qsizetype end = progressive.size() - 2; // the end marker
    QByteArray result = progressive.left(end);
    const QByteArray scan = progressive.mid(lastScan, end - lastScan);
    for (int i = int(starts.size()); i < scans; ++i)
        result.append(scan);
    result.append("\xFF\xD9", 2);
    return result;
}

TEST(ManyScans, UpToAThousandAreDecodedMoreAreRefused)
{
    const QByteArray progressive = encodeJpeg(gradientPicture({16, 16}), 75, true);
    ASSERT_LT(markerOffsets(progressive, 0xDA).size(), 20u);

    const DecodedPicture fine = decodeJpegBytes(withRepeatedLastScan(progressive, 1000));
    EXPECT_EQ(fine.status, LoadStatus::Loaded) << fine.problem.toStdString();
    EXPECT_GE(fine.warnings, 1);

    const DecodedPicture tooMany = decodeJpegBytes(withRepeatedLastScan(progressive, 1001));
    EXPECT_EQ(tooMany.status, LoadStatus::NotDecodable);
    expectConsistent(tooMany);

    const DecodedPicture farTooMany = decodeJpegBytes(withRepeatedLastScan(progressive, 20000));
    EXPECT_EQ(farTooMany.status, LoadStatus::NotDecodable);
}

} // namespace
