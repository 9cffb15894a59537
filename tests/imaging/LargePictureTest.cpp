// A photograph of 20000 x 15000 pixels (300 megapixels): the grid decodes an
// eighth of it, the viewer all of it while the memory allows, and says
// clearly when it does not.

#include "imaging/MemoryBudget.h"
#include "imaging/Picture.h"

#include "support/FaultInjection.h"
#include "support/TempFolder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVORA_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZELVORA_UNDER_ASAN 1
#endif

namespace {

constexpr int kWidth = 20000;
constexpr int kHeight = 15000;

// The pixel the test picture has at (x, y): red across, green down, and
// blue squares of 1000 pixels.
void pixelAt(int x, int y, unsigned char* rgb)
{
    rgb[0] = static_cast<unsigned char>(x * 255 / (kWidth - 1));
    rgb[1] = static_cast<unsigned char>(y * 255 / (kHeight - 1));
    rgb[2] = ((x / 1000 + y / 1000) % 2) ? 220 : 30;
}

// Encodes the picture (or its top left part) row by row, so the test never
// holds it whole.
void writeLargeJpeg(const QString& path, int width = kWidth, int height = kHeight, bool progressive = false)
{
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    ASSERT_NE(out, nullptr);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 80, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x)
            pixelAt(x, int(cinfo.next_scanline), &row[std::size_t(x) * 3]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
}

class LargePicture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder;
        path_ = folder_->file(QStringLiteral("panorama.jpg"));
        writeLargeJpeg(path_);
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    // The decoded pixel is the drawn one, up to JPEG's losses (the sample
    // points lie away from the squares' edges).
    static void expectPixel(const QImage& image, int x, int y, int scale)
    {
        unsigned char expected[3];
        pixelAt(x * scale, y * scale, expected);
        const uchar* got = image.constScanLine(y) + 3 * x;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(got[c]), int(expected[c]), 12) << "channel " << c << " at " << x << "," << y;
    }

    static TempFolder* folder_;
    static QString path_;
};

TempFolder* LargePicture::folder_ = nullptr;
QString LargePicture::path_;

TEST_F(LargePicture, GridDecodesAnEighth)
{
    Picture picture;
    ASSERT_EQ(picture.load(path_, DecodeOptions::covering({96, 72})), LoadStatus::Loaded)
        << picture.problem().toStdString();
    EXPECT_EQ(picture.size(), QSize(20000, 15000));
    EXPECT_EQ(picture.scaleEighths(), 1);
    EXPECT_EQ(picture.image().size(), QSize(2500, 1875));
    expectPixel(picture.image(), 60, 60, 8);
    expectPixel(picture.image(), 2400, 1800, 8);
}

TEST_F(LargePicture, ViewerDecodesItWhole)
{
    // 900 MB of pixels: a machine (or a moment) with less to give makes the
    // picture too large, which the next test covers.
    if (pictureMemoryBudget() < (std::int64_t(1) << 30))
        GTEST_SKIP() << "less than 1 GB of memory to give to one picture";
    Picture picture;
    ASSERT_EQ(picture.load(path_), LoadStatus::Loaded) << picture.problem().toStdString();
    EXPECT_EQ(picture.image().size(), QSize(20000, 15000));
    expectPixel(picture.image(), 500, 500, 1);
    expectPixel(picture.image(), 19500, 14500, 1);
    expectPixel(picture.image(), 10500, 7700, 1);
}

// With 600 MB of address space left to it, the program still makes the
// thumbnail (14 MB of pixels) but refuses the 900 MB full picture with the
// message for a picture too large for the memory, before taking it.
TEST_F(LargePicture, TooLargeForTheMemoryLeftIsRefusedClearly)
{
#ifdef ZELVORA_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer needs an unlimited address space";
#else
    const auto withLittleMemory = [] {
        if (!limitAddressSpace(std::int64_t(600) << 20))
            std::_Exit(3);

        Picture thumbnail;
        if (thumbnail.load(path_, DecodeOptions::covering({96, 72})) != LoadStatus::Loaded
            || thumbnail.image().size() != QSize(2500, 1875))
            std::_Exit(4);
        Picture whole;
        if (whole.load(path_) != LoadStatus::NotDecodable || !whole.tooLarge() || !whole.isEmpty())
            std::_Exit(5);
        const QString expected = QStringLiteral("ファイルpanorama.jpg(20000×15000ﾋﾟｸｾﾙ)は大きすぎて、メモリに読み込めません。");
        std::_Exit(whole.refusalText(QStringLiteral("panorama.jpg")) == expected ? 0 : 6);
    };
    EXPECT_EXIT(withLittleMemory(), ::testing::ExitedWithCode(0), "");
#endif
}

// A progressive file is decoded from the library's buffer of all its
// coefficients, even for an eighth: 8000 x 6000 pixels need about 140 MB of
// them.  With 100 MB of room the thumbnail of the baseline file is made and
// that of the progressive file is refused as too large, instead of the
// library allocating past what is there.
TEST(LargeProgressivePicture, LibraryBuffersStayWithinTheMemoryLeft)
{
#ifdef ZELVORA_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer needs an unlimited address space";
#else
    TempFolder folder;
    const QString baseline = folder.file(QStringLiteral("baseline.jpg"));
    const QString progressive = folder.file(QStringLiteral("progressive.jpg"));
    writeLargeJpeg(baseline, 8000, 6000, false);
    writeLargeJpeg(progressive, 8000, 6000, true);
    {
        Picture picture; // with all the memory, both decode
        ASSERT_EQ(picture.load(progressive, DecodeOptions::covering({96, 72})), LoadStatus::Loaded);
        EXPECT_EQ(picture.image().size(), QSize(1000, 750));
    }
    const auto withLittleMemory = [&] {
        if (!limitAddressSpace(std::int64_t(100) << 20))
            std::_Exit(3);
        Picture picture;
        if (picture.load(baseline, DecodeOptions::covering({96, 72})) != LoadStatus::Loaded)
            std::_Exit(4);
        if (picture.load(progressive, DecodeOptions::covering({96, 72})) != LoadStatus::NotDecodable
            || !picture.tooLarge() || picture.size() != QSize(8000, 6000))
            std::_Exit(5);
        std::_Exit(0);
    };
    EXPECT_EXIT(withLittleMemory(), ::testing::ExitedWithCode(0), "");
#endif
}

// The budget: three quarters of the smallest room there is, less what other
// loads hold.
TEST(MemoryBudget, ThreeQuartersOfTheSmallestRoomLessWhatIsReserved)
{
    constexpr std::int64_t MB = std::int64_t(1) << 20;
    struct Case {
        const char* label;
        MemoryRoom room;
        std::int64_t budget;
    };
    const Case cases[] = {
        {"no limits: what the system has", {8000 * MB, -1, -1, 0, -1, 0, 0}, 6000 * MB},
        {"the control group's room", {8000 * MB, 800 * MB, -1, 0, -1, 0, 0}, 600 * MB},
        {"the address space left", {8000 * MB, -1, 1000 * MB, 200 * MB, -1, 0, 0}, 600 * MB},
        {"the data segment left", {8000 * MB, -1, -1, 0, 500 * MB, 100 * MB, 0}, 300 * MB},
        {"the system has less", {400 * MB, 2000 * MB, 4000 * MB, 100 * MB, -1, 0, 0}, 300 * MB},
        {"already past the limit", {8000 * MB, -1, 100 * MB, 200 * MB, -1, 0, 0}, 0},
        {"unknown: 1 GB assumed", {-1, -1, -1, 0, -1, 0, 0}, 768 * MB},
        {"other loads hold some", {8000 * MB, -1, -1, 0, -1, 0, 1000 * MB}, 5000 * MB},
        {"other loads hold more than there is", {800 * MB, -1, -1, 0, -1, 0, 1000 * MB}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureMemoryBudget(c.room), c.budget) << c.label;
}

TEST(MemoryBudget, ReservationsAreHeldUntilTheyEnd)
{
    const std::int64_t before = PictureMemoryReservation::total();
    {
        PictureMemoryReservation a(100);
        PictureMemoryReservation b;
        b.hold(50);
        EXPECT_EQ(PictureMemoryReservation::total(), before + 150);
        b.hold(20);
        EXPECT_EQ(PictureMemoryReservation::total(), before + 120);
    }
    EXPECT_EQ(PictureMemoryReservation::total(), before);
}

} // namespace
