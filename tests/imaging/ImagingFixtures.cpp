/*
 * Makes test pictures, JPEG data and bitmap files in memory and measures how far two pictures
 * differ. gradientColor is the base of both picture makers, so a test can work out the colour
 * expected at a position. JPEG data comes straight from libjpeg, and withDeclaredSize finds the
 * bytes to change through markerOffsets. The bitmap builders share the little-endian appenders,
 * whose byte order the two read functions undo. Problems are reported as GoogleTest failures, so
 * the helpers belong inside a running test.
 */
#include "ImagingFixtures.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

QColor gradientColor(QSize size, double x, double y)
{
    // A picture one pixel wide has no span to divide by, so its red is 0. Otherwise the last
    // column gets 255: with width 101, x = 50 gives 127.5, and adding 0.5 before the cut to int
    // makes it 128.
    const double red = size.width() > 1 ? x * 255.0 / (size.width() - 1) : 0.0;
    const double green = size.height() > 1 ? y * 255.0 / (size.height() - 1) : 0.0;
    return QColor(std::clamp(int(red + 0.5), 0, 255), std::clamp(int(green + 0.5), 0, 255), 96);
}

QImage gradientPicture(QSize size, QImage::Format format)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, gradientColor(size, x, y).rgb());
    }
    return image.convertToFormat(format);
}

QImage noisyPicture(QSize size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-60, 60);
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const QColor base = gradientColor(size, x, y);
            // Three draws per pixel in the order red, green, blue: changing the order changes the
            // picture a seed gives. Blue stays within 36 to 156, but red and green can pass 0 or
            // 255 near the edges and would wrap in a uchar without the clamp.
            row[3 * x] = uchar(std::clamp(base.red() + noise(random), 0, 255));
            row[3 * x + 1] = uchar(std::clamp(base.green() + noise(random), 0, 255));
            row[3 * x + 2] = uchar(std::clamp(base.blue() + noise(random), 0, 255));
        }
    }
    return image;
}

QImage withClearPadding(const QImage& image)
{
    QImage copy(image.size(), image.format());
    // sizeInBytes counts the padding at the end of each row, so this clears what the row copies
    // below leave untouched.
    std::memset(copy.bits(), 0, size_t(copy.sizeInBytes()));
    copy.setColorTable(image.colorTable());
    // Rounded up to whole bytes for depths under 8: ten pixels of 1 bit need (10 + 7) / 8 = 2
    // bytes. Three pixels of 24 bits need 9, and the other 3 of the 12-byte row stay zero.
    const size_t rowBytes = (size_t(image.width()) * size_t(image.depth()) + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(copy.scanLine(y), image.constScanLine(y), rowBytes);
    return copy;
}

std::string sizeText(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

QByteArray randomBytes(int count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(count, '\0');
    // Takes the low byte of each draw directly, without a distribution, whose results may differ
    // between standard libraries.
    for (char& byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

int channelDifference(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

ColorDifference compare(const QImage& a, const QImage& b)
{
    ColorDifference result;
    EXPECT_EQ(a.size(), b.size());
    // EXPECT_EQ does not stop the function, so pictures of different sizes return here with zero
    // differences and the recorded failure is what tells. Null pictures leave too, before the mean
    // divides by zero.
    if (a.size() != b.size() || a.isNull())
        return result;
    const QImage left = a.convertToFormat(QImage::Format_RGB888);
    const QImage right = b.convertToFormat(QImage::Format_RGB888);
    double total = 0;
    for (int y = 0; y < left.height(); ++y) {
        const uchar* l = left.constScanLine(y);
        const uchar* r = right.constScanLine(y);
        for (int i = 0; i < 3 * left.width(); ++i) {
            const int difference = std::abs(int(l[i]) - int(r[i]));
            result.largest = std::max(result.largest, difference);
            total += difference;
        }
    }
    result.mean = total / (3.0 * left.width() * left.height());
    return result;
}

namespace {

// libjpeg does not expect error_exit to return, so this ends the whole test program after
// reporting the library's message.
[[noreturn]] void failHard(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    ADD_FAILURE() << "libjpeg failed while making a test picture: " << message;
    std::abort();
}

} // namespace

QByteArray encodeJpegSamples(QSize size, JpegSpace space, const std::vector<std::uint8_t>& samples,
                             bool adobeMarker, int quality)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    errors.error_exit = failHard;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    jpeg_mem_dest(&cinfo, &buffer, &bufferSize);
    cinfo.image_width = JDIMENSION(size.width());
    cinfo.image_height = JDIMENSION(size.height());
    const int components = space == JpegSpace::Grayscale ? 1 : space == JpegSpace::Rgb ? 3 : 4;
    cinfo.input_components = components;
    cinfo.in_color_space = space == JpegSpace::Grayscale ? JCS_GRAYSCALE
                         : space == JpegSpace::Rgb       ? JCS_RGB
                                                         : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    // Must follow jpeg_set_defaults, which picks a colour space of its own from in_color_space.
    // For Ycck the input stays CMYK and the library converts it.
    jpeg_set_colorspace(&cinfo, space == JpegSpace::Grayscale ? JCS_GRAYSCALE
                                : space == JpegSpace::Rgb     ? JCS_RGB
                                : space == JpegSpace::Cmyk    ? JCS_CMYK
                                                              : JCS_YCCK);
    // jpeg_set_colorspace sets this flag as well, so the caller's choice has to come after it.
    cinfo.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The loop below steps through the samples by pointer, so they must fill the picture: 24 x 16
    // with four components takes 1536 bytes.
    EXPECT_EQ(samples.size(), size_t(size.width() * size.height() * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(cinfo.next_scanline) * size.width() * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // buffer and bufferSize are final only after jpeg_finish_compress. QByteArray copies the
    // bytes, so the library's memory can go right after.
    QByteArray result(reinterpret_cast<const char*>(buffer), qsizetype(bufferSize));
    std::free(buffer);
    return result;
}

std::vector<qsizetype> markerOffsets(const QByteArray& jpeg, std::uint8_t code)
{
    // Good enough for the files the tests make: they carry no metadata, and
    // in entropy-coded data a 0xFF byte is only followed by 0x00 or a
    // restart marker.
    std::vector<qsizetype> found;
    for (qsizetype i = 0; i + 1 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == code)
            found.push_back(i);
    }
    return found;
}

QByteArray withDeclaredSize(QByteArray jpeg, int width, int height)
{
    for (std::uint8_t frame : {std::uint8_t(0xC0), std::uint8_t(0xC1), std::uint8_t(0xC2)}) {
        const std::vector<qsizetype> at = markerOffsets(jpeg, frame);
        if (at.empty())
            continue;
        // FF Cx, length (2), precision (1), height (2), width (2)
        const qsizetype sizeAt = at.front() + 5;
        // JPEG stores sizes high byte first, height before width: a width of 300 becomes 01 2C.
        // Sixteen bits are kept, so 65535 is the largest size that fits.
        jpeg[sizeAt] = char(height >> 8);
        jpeg[sizeAt + 1] = char(height & 0xFF);
        jpeg[sizeAt + 2] = char(width >> 8);
        jpeg[sizeAt + 3] = char(width & 0xFF);
        return jpeg;
    }
    ADD_FAILURE() << "no frame header in the JPEG data";
    return jpeg;
}

namespace {

void append16(QByteArray& bytes, std::uint16_t value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

void append32(QByteArray& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray bitmapFile(int width, int height, int bits, const QByteArray& pixelBytes)
{
    const int paletteEntries = bits <= 8 ? 1 << bits : 0;
    // At 8 bits the palette has 256 entries of 4 bytes, so the pixels start at 14 + 40 + 1024 =
    // 1078; at 24 bits there is none and they start at 54.
    const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(paletteEntries);
    QByteArray bytes("BM");
    append32(bytes, offset + std::uint32_t(pixelBytes.size()));
    append32(bytes, 0);
    append32(bytes, offset);
    append32(bytes, 40);
    append32(bytes, std::uint32_t(width));
    append32(bytes, std::uint32_t(height));
    append16(bytes, 1);
    append16(bytes, std::uint16_t(bits));
    append32(bytes, 0);
    append32(bytes, std::uint32_t(pixelBytes.size()));
    append32(bytes, 2835);
    append32(bytes, 2835);
    append32(bytes, 0);
    append32(bytes, 0);
    for (int i = 0; i < paletteEntries; ++i) {
        const int level = paletteEntries > 1 ? i * 255 / (paletteEntries - 1) : 0;
        bytes.append(char(level)).append(char(level)).append(char(level)).append('\0');
    }
    bytes.append(pixelBytes);
    return bytes;
}

QByteArray bitmapBytes(const BitmapLayout& layout, const QByteArray& pixels)
{
    const bool masksInHeader = layout.headerBytes >= 52 && layout.headerBytes != 64;
    const int masksAfter = masksInHeader ? 0 : int(layout.masks.size());
    const std::uint32_t pixelStart =
        std::uint32_t(14 + layout.headerBytes + 4 * masksAfter + layout.palette.size() + layout.gap);
    QByteArray bytes("BM");
    append32(bytes, pixelStart + std::uint32_t(pixels.size()));
    append32(bytes, 0);
    // A given offset changes only this field; the pixels and the file size above still go by
    // pixelStart.
    append32(bytes, layout.offset >= 0 ? std::uint32_t(layout.offset) : pixelStart);
    append32(bytes, std::uint32_t(layout.headerBytes));
    if (layout.headerBytes == 12) {
        append16(bytes, std::uint16_t(layout.width));
        append16(bytes, std::uint16_t(layout.height));
        append16(bytes, 1);
        append16(bytes, std::uint16_t(layout.bits));
    } else {
        QByteArray header;
        append32(header, std::uint32_t(layout.width));
        append32(header, std::uint32_t(layout.height));
        append16(header, 1);
        append16(header, std::uint16_t(layout.bits));
        append32(header, layout.compression);
        append32(header, std::uint32_t(pixels.size()));
        append32(header, 2835);
        append32(header, 2835);
        append32(header, layout.coloursUsed);
        append32(header, 0);
        if (masksInHeader) {
            for (const std::uint32_t mask : layout.masks)
                append32(header, mask);
        }
        // The header's size field is already in bytes, hence 4 less. A 16-byte header is cut after
        // the bit count, 12 bytes in; a 52-byte one holds the 36 bytes of fields and three masks
        // exactly; larger ones are filled with zeros.
        header.resize(layout.headerBytes - 4, '\0');
        bytes.append(header);
    }
    if (!masksInHeader) {
        for (const std::uint32_t mask : layout.masks)
            append32(bytes, mask);
    }
    bytes.append(layout.palette);
    bytes.append(QByteArray(layout.gap, '\x55'));
    bytes.append(pixels);
    return bytes;
}

QByteArray paletteBytes(const std::vector<QRgb>& colours, int entryBytes)
{
    QByteArray bytes;
    for (const QRgb colour : colours) {
        bytes.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
        if (entryBytes == 4)
            bytes.append('\0');
    }
    return bytes;
}

std::uint32_t readLittle32(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    // Goes from the highest byte down; the cast to uchar keeps bytes from 0x80 up from being
    // sign-extended. 28 00 00 00 reads as 40.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uchar(bytes[at + i]);
    return value;
}

std::uint16_t readLittle16(const QByteArray& bytes, qsizetype at)
{
    return std::uint16_t(uchar(bytes[at]) | (uchar(bytes[at + 1]) << 8));
}
