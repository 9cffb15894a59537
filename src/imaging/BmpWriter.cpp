#include "imaging/BmpWriter.h"

#include "imaging/BmpReader.h"
#include "imaging/PictureFileAccess.h"

#include <QFile>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;

void put16(uchar*& at, std::uint16_t value)
{
    *at++ = uchar(value);
    *at++ = uchar(value >> 8);
}

void put32(uchar*& at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        *at++ = uchar(value >> (8 * i));
}

bool isIndexedDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8;
}

// The picture in the format its rows are read from for `bits`.
QImage pixelsFor(const QImage& image, int bits)
{
    QImage::Format wanted = QImage::Format_RGB888;
    if (isIndexedDepth(bits))
        wanted = QImage::Format_Indexed8;
    else if (bits == 16)
        wanted = QImage::Format_RGB32;
    else if (bits == 32)
        wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage pixels = image.format() == wanted ? image : image.convertToFormat(wanted);
    if (pixels.isNull())
        throw std::runtime_error("not enough memory to write the picture as a bitmap");
    return pixels;
}

void putIndexedRow(uchar* out, const QImage& pixels, int y, int bits)
{
    const uchar* in = pixels.constScanLine(y);
    const int limit = 1 << bits;
    const int perByte = 8 / bits;
    for (int x = 0; x < pixels.width(); ++x) {
        if (in[x] >= limit)
            throw std::invalid_argument("colour index " + std::to_string(in[x]) + " does not fit "
                                        + std::to_string(bits) + " bits");
        const int shift = 8 - bits * (x % perByte + 1);
        out[x / perByte] |= uchar(in[x] << shift);
    }
}

void putRow(uchar* out, const QImage& pixels, int y, int bits)
{
    if (isIndexedDepth(bits)) {
        putIndexedRow(out, pixels, y, bits);
        return;
    }
    if (bits == 24) {
        const uchar* in = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        return;
    }
    const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    const bool alpha = pixels.format() == QImage::Format_ARGB32;
    for (int x = 0; x < pixels.width(); ++x) {
        const QRgb pixel = in[x];
        if (bits == 16) {
            put16(out, std::uint16_t((qRed(pixel) >> 3) << 10 | (qGreen(pixel) >> 3) << 5 | qBlue(pixel) >> 3));
        } else {
            *out++ = uchar(qBlue(pixel));
            *out++ = uchar(qGreen(pixel));
            *out++ = uchar(qRed(pixel));
            *out++ = alpha ? uchar(qAlpha(pixel)) : 0;
        }
    }
}

} // namespace

QByteArray encodeBmp(const QImage& image, int bitsPerPixel)
{
    const int bits = bitsPerPixel;
    if (!isIndexedDepth(bits) && bits != 16 && bits != 24 && bits != 32)
        throw std::invalid_argument("a bitmap of " + std::to_string(bits) + " bits per pixel");
    if (image.isNull())
        throw std::invalid_argument("no picture to write as a bitmap");
    const QImage pixels = pixelsFor(image, bits);

    const std::int64_t width = pixels.width();
    const std::int64_t height = pixels.height();
    const std::int64_t paletteBytes = isIndexedDepth(bits) ? 4 * (std::int64_t(1) << bits) : 0;
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    const std::int64_t pixelBytes = stride * height;
    const std::int64_t dataOffset = kFileHeaderBytes + kInfoHeaderBytes + paletteBytes;
    const std::int64_t fileBytes = dataOffset + pixelBytes;
    if (fileBytes > std::int64_t(UINT32_MAX) || width > INT32_MAX || height > INT32_MAX)
        throw std::invalid_argument("the picture is too large for a bitmap file");

    QByteArray bytes(qsizetype(fileBytes), '\0');
    uchar* at = reinterpret_cast<uchar*>(bytes.data());
    *at++ = 'B';
    *at++ = 'M';
    put32(at, std::uint32_t(fileBytes));
    put32(at, 0); // reserved
    put32(at, std::uint32_t(dataOffset));

    put32(at, kInfoHeaderBytes);
    put32(at, std::uint32_t(width));
    put32(at, std::uint32_t(height)); // positive: bottom-up
    put16(at, 1);                     // planes
    put16(at, std::uint16_t(bits));
    put32(at, 0); // BI_RGB, uncompressed
    put32(at, std::uint32_t(pixelBytes));
    put32(at, 0); // horizontal resolution: not given
    put32(at, 0); // vertical resolution
    put32(at, 0); // colours used: all the depth can hold
    put32(at, 0); // important colours

    if (isIndexedDepth(bits)) {
        const QList<QRgb> table = pixels.colorTable();
        for (qsizetype i = 0; i < table.size() && i < (qsizetype(1) << bits); ++i) {
            at[4 * i] = uchar(qBlue(table[i]));
            at[4 * i + 1] = uchar(qGreen(table[i]));
            at[4 * i + 2] = uchar(qRed(table[i]));
        }
        at += paletteBytes;
    }

    for (std::int64_t y = height - 1; y >= 0; --y) {
        putRow(at, pixels, int(y), bits);
        at += stride; // the padding stays zero
    }
    return bytes;
}

void writeBmp(const QString& path, const QImage& image, int bitsPerPixel)
{
    writeFileAtomically(path, encodeBmp(image, bitsPerPixel));
}

bool rewriteBmpAsStored(const QString& source, const QString& destination, QSize& size)
{
    QFile file(source);
    openForReading(file);
    BmpLayout layout;
    const DecodedPicture stored = readBmpAsStored(file, layout);
    if (stored.status != LoadStatus::Loaded)
        return false;
    size = stored.image.size();
    int bits = layout.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 32)
        bits = 24;
    writeBmp(destination, stored.image, bits);
    return true;
}
