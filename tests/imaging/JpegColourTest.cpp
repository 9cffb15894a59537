/*
 * Encodes small pictures in each colour space of JpegSpace, decodes them with decodeJpeg and
 * compares the result with a second decode done by libjpeg alone. The samples go through
 * encodeJpegSamples, so the values are known before compression. The parameterised test asks for
 * exact equality with referenceDecode at every pixel; the last test checks one flat colour against
 * numbers worked out beforehand, with a small tolerance.
 */
#include "imaging/JpegDecoder.h"
#include "ImagingFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

// The colours of a decoded JPEG agree with what libjpeg's own tools make of
// the file (djpeg): four-component files store 255 - ink whether or not an
// Adobe marker says so, and are turned into RGB as R = C * K / 255 (rounded),
// G = M * K / 255, B = Y * K / 255 on the stored values.
namespace {

DecodedPicture decodeBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeJpeg(buffer, DecodeOptions::fullSize());
}

// base must stay the first member: referenceFail gets a pointer to it and casts that back to the
// whole struct to reach jump.
struct ReferenceErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void referenceFail(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ReferenceErrors*>(cinfo->err)->jump, 1);
}

// A plain decode of `jpeg` with libjpeg: three-component output for grey,
// RGB and YCbCr files, and for four-component files the stored samples
// turned into RGB the way djpeg writes them.
QImage referenceDecode(const QByteArray& jpeg)
{
    jpeg_decompress_struct cinfo{};
    ReferenceErrors errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = referenceFail;
    QImage result;
    // Set before the first library call that can fail. referenceFail lands here, and the null
    // picture returned then fails the size check in the test.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    const bool four = cinfo.num_components == 4;
    // jpeg_read_header sets a default output space, so the choice goes between it and
    // jpeg_start_decompress. Asking for CMYK makes the library turn YCCK back into CMYK but leaves
    // the step to RGB to the loop below.
    cinfo.out_color_space = four ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    result = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    std::vector<unsigned char> row(size_t(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Read before jpeg_read_scanlines, which moves output_scanline on.
        const int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            if (!four) {
                for (int i = 0; i < 3; ++i)
                    out[3 * x + i] = row[3 * size_t(x) + i];
                continue;
            }
            const unsigned char* s = &row[4 * size_t(x)];
            // Adding 0.5 before floor rounds to nearest: stored 130 with K 200 is 26000 / 255 =
            // 101.96 and gives 102, where plain truncation would give 101.
            for (int i = 0; i < 3; ++i)
                out[3 * x + i] = uchar(std::floor(double(s[i]) * double(s[3]) / 255.0 + 0.5));
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return result;
}

struct ColourCase {
    const char* name;
    JpegSpace space;
    bool adobe;
};

class JpegColourTest : public ::testing::TestWithParam<ColourCase> {};

// Has to agree with the count encodeJpegSamples works out for itself, or the sample buffer has the
// wrong length.
int componentsOf(JpegSpace space)
{
    return space == JpegSpace::Grayscale ? 1 : space == JpegSpace::Rgb ? 3 : 4;
}

TEST_P(JpegColourTest, AgreesWithLibjpegsOwnConversion)
{
    const ColourCase& c = GetParam();
    const QSize size(24, 16);
    const int components = componentsOf(c.space);
    std::vector<std::uint8_t> samples;
    // Components lie 60 apart and wrap at 256: pixel (3, 2) of a CMYK file holds 44, 104, 164,
    // 224.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            for (int i = 0; i < components; ++i)
                samples.push_back(std::uint8_t((x * 10 + y * 7 + i * 60) % 256));
    const QByteArray file = encodeJpegSamples(size, c.space, samples, c.adobe);

    const DecodedPicture decoded = decodeBytes(file);
    ASSERT_EQ(decoded.status, LoadStatus::Loaded) << decoded.problem.toStdString();
    const QImage expected = referenceDecode(file);
    ASSERT_EQ(decoded.image.size(), expected.size());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            ASSERT_EQ(decoded.image.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

// The names become part of the test names, which GoogleTest limits to letters, digits and
// underscores, so they have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Spaces, JpegColourTest,
    ::testing::Values(ColourCase{"Grey", JpegSpace::Grayscale, false}, ColourCase{"Rgb", JpegSpace::Rgb, true},
                      ColourCase{"CmykWithAdobeMarker", JpegSpace::Cmyk, true},
                      ColourCase{"CmykWithoutAdobeMarker", JpegSpace::Cmyk, false},
                      ColourCase{"YcckWithAdobeMarker", JpegSpace::Ycck, true},
                      ColourCase{"YcckWithoutAdobeMarker", JpegSpace::Ycck, false}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// Worked by hand: stored C, M, Y, K = 200, 100, 50, 220 give
// R = 200 * 220 / 255 = 172.5 -> 173, G = 86.3 -> 86, B = 43.1 -> 43
// (djpeg writes 173 86 43 for all three files).
TEST(JpegCmykColour, SolidInkComesOutAsDjpegShowsIt)
{
    const struct {
        const char* name;
        JpegSpace space;
        bool adobe;
    } cases[] = {{"CMYK with the Adobe marker", JpegSpace::Cmyk, true},
                 {"CMYK without it", JpegSpace::Cmyk, false},
                 {"YCCK", JpegSpace::Ycck, true}};
    const QSize size(16, 16);
    std::vector<std::uint8_t> samples;
    // A flat picture leaves no detail for the compression to lose; the tolerance of 2 is for
    // rounding in the transform and colour conversion.
    for (int i = 0; i < size.width() * size.height(); ++i)
        samples.insert(samples.end(), {200, 100, 50, 220});
    for (const auto& c : cases) {
        const DecodedPicture decoded = decodeBytes(encodeJpegSamples(size, c.space, samples, c.adobe));
        ASSERT_EQ(decoded.status, LoadStatus::Loaded) << c.name;
        const QColor got = decoded.image.pixelColor(8, 8);
        EXPECT_NEAR(got.red(), 173, 2) << c.name;
        EXPECT_NEAR(got.green(), 86, 2) << c.name;
        EXPECT_NEAR(got.blue(), 43, 2) << c.name;
    }
}

} // namespace
