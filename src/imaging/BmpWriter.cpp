/*
 * Builds a whole bitmap file in memory from a QImage and writes it out, or rewrites an existing
 * bitmap from its stored pixels. encodeBmp checks its arguments, converts the picture to the one
 * format its row writers read, works out every size, and then fills a zeroed buffer front to back:
 * headers, masks, palette, rows. The row writers rely on that zeroing for packed bits and padding.
 * writeBmp passes the finished bytes on to be written, and rewriteBmpAsStored picks a depth
 * encodeBmp accepts before calling it.
 */
#include "imaging/BmpWriter.h"

#include "imaging/BmpReader.h"
#include "imaging/PictureFileAccess.h"

#include <QFile>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;

// Stores the low byte first whatever the machine's byte order, and moves the caller's pointer past
// what was written, so successive calls lay out the header fields in sequence.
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
    // A picture already in the wanted format is used as it is, so an Indexed8 picture keeps its
    // indexes and colour table unchanged.
    QImage::Format wanted = QImage::Format_RGB888;
    if (isIndexedDepth(bits))
        wanted = QImage::Format_Indexed8;
    else if (bits == 32)
        wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage pixels = image.format() == wanted ? image : image.convertToFormat(wanted);
    if (pixels.isNull())
        throw std::runtime_error("not enough memory to write the picture as a bitmap");
    return pixels;
}

// Packs the indexes with the leftmost pixel in the high bits. Bits are ORed in, so `out` must be
// zero beforehand.
void putIndexedRow(uchar* out, const QImage& pixels, int y, int bits)
{
    const uchar* in = pixels.constScanLine(y);
    const int limit = 1 << bits;
    const int perByte = 8 / bits;
    for (int x = 0; x < pixels.width(); ++x) {
        // Checked before packing, because a larger index would spill into the neighbouring pixel's
        // bits. At 8 bits the limit is 256 and no index reaches it.
        if (in[x] >= limit)
            throw std::invalid_argument("colour index " + std::to_string(in[x]) + " does not fit "
                                        + std::to_string(bits) + " bits");
        // At 4 bits, column 0 gets shift 4 and column 1 shift 0; at 1 bit, column 0 gets shift 7.
        const int shift = 8 - bits * (x % perByte + 1);
        out[x / perByte] |= uchar(in[x] << shift);
    }
}

// A colour of 8 bits scaled to the mask's width and put in its place.
std::uint32_t scaledInto(std::uint32_t mask, uchar colour)
{
    // The mask must not be zero, which canWrite16BitMasks ensures before any row is written. For
    // mask 0x7e0 the shift is 5 and the largest value 63, so colour 128 becomes 16383 / 510 = 32,
    // placed as 0x400.
    const int shift = std::countr_zero(mask);
    const std::uint32_t largest = mask >> shift;
    return (colour * largest * 2 + 255) / 510 << shift;
}

void put16BitRow(uchar* out, const QImage& pixels, int y, const BmpColourMasks& masks)
{
    const uchar* in = pixels.constScanLine(y);
    for (int x = 0; x < pixels.width(); ++x, in += 3) {
        const std::uint32_t value =
            scaledInto(masks[0], in[0]) | scaledInto(masks[1], in[1]) | scaledInto(masks[2], in[2]);
        put16(out, std::uint16_t(value));
    }
}

void putRow(uchar* out, const QImage& pixels, int y, int bits, const BmpColourMasks& masks)
{
    if (isIndexedDepth(bits)) {
        putIndexedRow(out, pixels, y, bits);
        return;
    }
    if (bits == 16) {
        put16BitRow(out, pixels, y, masks);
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
    // Without an alpha channel the fourth byte is written as 0, not as the 255 that qAlpha would
    // give for an opaque pixel.
    const bool alpha = pixels.format() == QImage::Format_ARGB32;
    for (int x = 0; x < pixels.width(); ++x) {
        const QRgb pixel = in[x];
        *out++ = uchar(qBlue(pixel));
        *out++ = uchar(qGreen(pixel));
        *out++ = uchar(qRed(pixel));
        *out++ = alpha ? uchar(qAlpha(pixel)) : 0;
    }
}

} // namespace

bool canWrite16BitMasks(const BmpColourMasks& masks)
{
    std::uint32_t all = 0;
    for (const std::uint32_t mask : masks) {
        // Each mask must be present, lie within 16 bits and share no bit with an earlier one.
        if (mask == 0 || mask > 0xffff || (all & mask) != 0)
            return false;
        const std::uint32_t run = mask >> std::countr_zero(mask);
        // Adding 1 to an unbroken run clears all its bits: 11111 and 100000 share none, while 101
        // and 110 share a bit and are refused.
        if ((run & (run + 1)) != 0)  // not one run of set bits
            return false;
        all |= mask;
    }
    return true;
}

QByteArray encodeBmp(const QImage& image, int bitsPerPixel, const BmpColourMasks& masks)
{
    const int bits = bitsPerPixel;
    if (!isIndexedDepth(bits) && bits != 16 && bits != 24 && bits != 32)
        throw std::invalid_argument("a bitmap of " + std::to_string(bits) + " bits per pixel");
    if (image.isNull())
        throw std::invalid_argument("no picture to write as a bitmap");
    if (bits == 16 && !canWrite16BitMasks(masks))
        throw std::invalid_argument("16-bit colour masks that cannot be written");
    const QImage pixels = pixelsFor(image, bits);

    // An uncompressed 16-bit bitmap means 5-5-5 by the format's own rule, so only other masks have
    // to be stored in the file.
    const bool bitFields = bits == 16 && masks != kBmpMasks555;
    const std::int64_t width = pixels.width();
    const std::int64_t height = pixels.height();
    // The palette has its full 2^bits entries of four bytes, matching the zero written below for
    // the colours used.
    const std::int64_t paletteBytes = isIndexedDepth(bits) ? 4 * (std::int64_t(1) << bits) : 0;
    const std::int64_t masksBytes = bitFields ? 12 : 0;
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, and 103 / 32 *
    // 4 gives 12 bytes, three of them padding.
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    const std::int64_t pixelBytes = stride * height;
    const std::int64_t dataOffset = kFileHeaderBytes + kInfoHeaderBytes + masksBytes + paletteBytes;
    const std::int64_t fileBytes = dataOffset + pixelBytes;
    // The header holds the file size in 32 bits, so a larger total is refused before the buffer is
    // allocated. The sums are done in 64 bits for this test to see the true size.
    if (fileBytes > std::int64_t(UINT32_MAX) || width > INT32_MAX || height > INT32_MAX)
        throw std::invalid_argument("the picture is too large for a bitmap file");

    // Zero filling supplies the row padding, the fourth byte of each palette entry and the colours
    // a short table lacks, and gives putIndexedRow the clear bytes it needs.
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
    put32(at, bitFields ? kBitFields : kUncompressed);
    put32(at, std::uint32_t(pixelBytes));
    put32(at, 0); // horizontal resolution: not given
    put32(at, 0); // vertical resolution
    put32(at, 0); // colours used: all the depth can hold
    put32(at, 0); // important colours
    if (bitFields) {
        for (const std::uint32_t mask : masks)
            put32(at, mask);
    }

    if (isIndexedDepth(bits)) {
        const QList<QRgb> table = pixels.colorTable();
        // A longer colour table is cut at what the depth can hold. `at` stays put in the loop and
        // then skips the full palette, so the rows start at dataOffset however many colours there
        // were.
        for (qsizetype i = 0; i < table.size() && i < (qsizetype(1) << bits); ++i) {
            at[4 * i] = uchar(qBlue(table[i]));
            at[4 * i + 1] = uchar(qGreen(table[i]));
            at[4 * i + 2] = uchar(qRed(table[i]));
        }
        at += paletteBytes;
    }

    // The positive height in the header promises the bottom row first, so the picture is walked
    // from its last row up.
    for (std::int64_t y = height - 1; y >= 0; --y) {
        putRow(at, pixels, int(y), bits, masks);
        at += stride; // the padding stays zero
    }
    return bytes;
}

void writeBmp(const QString& path, const QImage& image, int bitsPerPixel, const BmpColourMasks& masks)
{
    writeFileAtomically(path, encodeBmp(image, bitsPerPixel, masks));
}

bool rewriteBmpAsStored(const QString& source, const QString& destination, QSize& size)
{
    QFile file(source);
    openForReading(file);
    BmpLayout layout;
    const DecodedPicture stored = readBmpAsStored(file, layout);
    // Returns before `size` is set or the destination is touched.
    if (stored.status != LoadStatus::Loaded)
        return false;
    size = stored.image.size();
    int bits = layout.bitsPerPixel;
    if (bits == 2)
        bits = 4;  // the indexes fit 4 bits, a depth every reader knows
    // Masks that are empty, overlapping, broken into several runs or beyond 16 bits would make
    // encodeBmp throw, so such pictures are written with 24 bits instead.
    if (bits == 16 && !canWrite16BitMasks(layout.masks))
        bits = 24;
    // The masks matter only at 16 bits; at other depths encodeBmp ignores them. A run-length
    // encoded source comes out uncompressed, as encodeBmp writes no encoded rows.
    writeBmp(destination, stored.image, bits, bits == 16 ? layout.masks : kBmpMasks555);
    return true;
}
