#include "imaging/BmpWriter.h"

#include "imaging/PictureFileAccess.h"

#include <cstdint>
#include <stdexcept>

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

} // namespace

QByteArray encodeBmp(const QImage& image)
{
    if (image.isNull())
        throw std::invalid_argument("no picture to write as a bitmap");
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        throw std::runtime_error("not enough memory to write the picture as a bitmap");

    const std::int64_t width = rgb.width();
    const std::int64_t height = rgb.height();
    const std::int64_t stride = (width * 3 + 3) / 4 * 4;
    const std::int64_t pixelBytes = stride * height;
    const std::int64_t fileBytes = kFileHeaderBytes + kInfoHeaderBytes + pixelBytes;
    if (fileBytes > std::int64_t(UINT32_MAX) || width > INT32_MAX || height > INT32_MAX)
        throw std::invalid_argument("the picture is too large for a bitmap file");

    QByteArray bytes(qsizetype(fileBytes), '\0');
    uchar* at = reinterpret_cast<uchar*>(bytes.data());
    *at++ = 'B';
    *at++ = 'M';
    put32(at, std::uint32_t(fileBytes));
    put32(at, 0); // reserved
    put32(at, kFileHeaderBytes + kInfoHeaderBytes);

    put32(at, kInfoHeaderBytes);
    put32(at, std::uint32_t(width));
    put32(at, std::uint32_t(height)); // positive: bottom-up
    put16(at, 1);                     // planes
    put16(at, 24);                    // bits per pixel
    put32(at, 0);                     // BI_RGB, uncompressed
    put32(at, std::uint32_t(pixelBytes));
    put32(at, 0); // horizontal resolution: not given
    put32(at, 0); // vertical resolution
    put32(at, 0); // colours used
    put32(at, 0); // important colours

    for (std::int64_t y = height - 1; y >= 0; --y) {
        const uchar* in = rgb.constScanLine(int(y));
        uchar* out = at;
        for (std::int64_t x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        at += stride; // the padding stays zero
    }
    return bytes;
}

void writeBmp(const QString& path, const QImage& image)
{
    writeFileAtomically(path, encodeBmp(image));
}
