/*
 * Builds a one-image icon in memory, then passes it to writeFileAtomically. encodeIco works out
 * the sizes first, allocates the file once and fills it front to back through one moving cursor. A
 * second pointer fills the mask behind the colour rows in the same pass.
 */
#include "imaging/IcoWriter.h"

#include "imaging/PictureFileAccess.h"

#include <cstdint>
#include <stdexcept>

namespace {

constexpr int kDirectoryBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kInfoHeaderBytes = 40;

// Low byte first whatever the machine's order; `at` is a reference, so the caller's cursor moves
// on.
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

QByteArray encodeIco(const QImage& image)
{
    if (image.isNull())
        throw std::invalid_argument("no picture to write as an icon");
    if (image.width() > 256 || image.height() > 256)
        throw std::invalid_argument("an icon is at most 256 pixels on a side");
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);

    const int width = pixels.width();
    const int height = pixels.height();
    const int colourBytes = width * height * 4;
    // One bit a pixel, rounded up to 32-bit words: width 33 gives 64 / 32 * 4 = 8 bytes.
    const int maskStride = (width + 31) / 32 * 4;
    const int maskBytes = maskStride * height;
    const int imageBytes = kInfoHeaderBytes + colourBytes + maskBytes;

    // Mask bits are only ever set later, so opaque pixels and row padding rely on this zero fill.
    QByteArray bytes(kDirectoryBytes + kEntryBytes + imageBytes, '\0');
    uchar* at = reinterpret_cast<uchar*>(bytes.data());
    put16(at, 0); // reserved
    put16(at, 1); // an icon, not a cursor
    put16(at, 1); // one image

    *at++ = uchar(width == 256 ? 0 : width); // 0 stands for 256
    *at++ = uchar(height == 256 ? 0 : height);
    *at++ = 0; // no palette
    *at++ = 0; // reserved
    put16(at, 1);  // planes
    put16(at, 32); // bits per pixel
    put32(at, std::uint32_t(imageBytes));
    put32(at, kDirectoryBytes + kEntryBytes);

    put32(at, kInfoHeaderBytes);
    put32(at, std::uint32_t(width));
    put32(at, std::uint32_t(2 * height)); // the colour rows and the mask rows
    put16(at, 1);
    put16(at, 32);
    put32(at, 0); // BI_RGB
    put32(at, std::uint32_t(colourBytes + maskBytes));
    put32(at, 0);
    put32(at, 0);
    put32(at, 0);
    put32(at, 0);

    uchar* mask = at + colourBytes;
    for (int y = height - 1; y >= 0; --y) {
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            *at++ = uchar(qBlue(in[x]));
            *at++ = uchar(qGreen(in[x]));
            *at++ = uchar(qRed(in[x]));
            *at++ = uchar(qAlpha(in[x]));
            // The leftmost pixel takes the high bit: x = 10 sets 0x20 in byte 1.
            if (qAlpha(in[x]) == 0)
                mask[x / 8] |= uchar(0x80 >> (x % 8));
        }
        mask += maskStride;
    }
    return bytes;
}

void writeIco(const QString& path, const QImage& image)
{
    // Encoding ends before the writer is called, so a refused picture leaves `path` untouched.
    writeFileAtomically(path, encodeIco(image));
}
