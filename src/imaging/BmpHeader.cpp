/*
 * Turns the first bytes of a bitmap file into a BmpLayout, or into a sentence saying why it
 * cannot. readBmpHeader() works front to back, since each step needs the one before: the header's
 * size decides where the fields lie, depth and compression decide whether masks follow, and those
 * decide where the palette and then the pixels start. compressionOf() judges the compression value
 * together with the depth. Bytes reads little-endian numbers without checking bounds, so a has()
 * test precedes the reads of each part.
 */
#include "imaging/BmpHeader.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr qint64 kFileHeaderBytes = 14;
constexpr int kOs2Version1HeaderBytes = 12;
constexpr int kOs2Version2HeaderBytes = 64;
constexpr int kSmallestHeaderBytes = 16;   // sizes, planes and depth
constexpr int kLargestHeaderBytes = 124;   // version 5

// Compression values of the info header.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFieldsOrHuffman = 3;  // Huffman in OS/2 at 1 bit
constexpr std::uint32_t kJpegOrRle24 = 4;         // RLE24 in OS/2 at 24 bits
constexpr std::uint32_t kPng = 5;
constexpr std::uint32_t kAlphaBitFields = 6;

class Bytes {
public:
    explicit Bytes(const QByteArray& bytes) : bytes_(bytes) {}

    // `count` must not be negative. The 64-bit arguments keep the sum from overflowing for the
    // sizes a 32-bit header field can give.
    bool has(qint64 at, qint64 count) const { return at >= 0 && at + count <= bytes_.size(); }
    // The step through uchar matters where char is signed: 0x80 would otherwise extend to
    // 0xffffff80 and spoil the numbers built from it.
    std::uint32_t u8(qint64 at) const { return std::uint32_t(uchar(bytes_[qsizetype(at)])); }
    std::uint32_t u16(qint64 at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(qint64 at) const { return u16(at) | u16(at + 2) << 16; }

private:
    const QByteArray& bytes_;
};

// Leaves `layout` empty, which is how callers tell a refusal from a result.
BmpHeaderRead refuse(const QString& why)
{
    BmpHeaderRead read;
    read.problem = why;
    return read;
}

// The compression the header's value means at `bits`; nullopt with `why`
// set for what the program does not read.
std::optional<BmpCompression> compressionOf(std::uint32_t value, int bits, QString& why)
{
    // A `break` means a known value at a depth it does not go with, and ends in the common message
    // below the switch. Cases with a reason of their own set `why` and return.
    switch (value) {
    case kRgb:
        return BmpCompression::None;
    case kRle8:
        if (bits == 8)
            return BmpCompression::Rle8;
        break;
    case kRle4:
        if (bits == 4)
            return BmpCompression::Rle4;
        break;
    case kBitFieldsOrHuffman:
        if (bits == 16 || bits == 32)
            return BmpCompression::BitFields;
        if (bits == 1) {
            why = QStringLiteral("Huffman-coded bitmaps are not read");
            return std::nullopt;
        }
        break;
    case kJpegOrRle24:
        if (bits == 24)
            return BmpCompression::Rle24;
        why = QStringLiteral("a JPEG picture inside a bitmap is not read");
        return std::nullopt;
    case kPng:
        why = QStringLiteral("a PNG picture inside a bitmap is not read");
        return std::nullopt;
    case kAlphaBitFields:
        if (bits == 16 || bits == 32)
            return BmpCompression::BitFields;
        break;
    default:
        why = QStringLiteral("compression %1 is not read").arg(value);
        return std::nullopt;
    }
    why = QStringLiteral("compression %1 at %2 bits per pixel").arg(value).arg(bits);
    return std::nullopt;
}

} // namespace

BmpHeaderRead readBmpHeader(const QByteArray& start, qint64 fileBytes)
{
    const Bytes bytes(start);
    // The 4 bytes past the file header are the info header's size, read below before that header's
    // length is known.
    if (!bytes.has(0, kFileHeaderBytes + 4) || start[0] != 'B' || start[1] != 'M')
        return refuse(QStringLiteral("not a bitmap file"));
    const std::uint32_t offset = bytes.u32(10);
    const std::uint32_t headerBytes = bytes.u32(14);
    const qint64 h = kFileHeaderBytes;  // where the info header starts

    BmpLayout layout;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    int paletteEntryBytes = 4;
    if (headerBytes == kOs2Version1HeaderBytes) {
        if (!bytes.has(h, headerBytes))
            return refuse(QStringLiteral("the file ends inside the bitmap header"));
        // These sizes are unsigned, so the height cannot be negative and such a bitmap always
        // comes out bottom up.
        width = bytes.u16(h + 4);
        height = bytes.u16(h + 6);
        planes = bytes.u16(h + 8);
        layout.bitsPerPixel = int(bytes.u16(h + 10));
        paletteEntryBytes = 3;
    } else if (headerBytes >= kSmallestHeaderBytes && headerBytes <= kLargestHeaderBytes) {
        if (!bytes.has(h, headerBytes))
            return refuse(QStringLiteral("the file ends inside the bitmap header"));
        // A shorter OS/2 2.x header leaves the later fields out: they are 0.
        const auto field = [&](qint64 at) { return at + 4 <= headerBytes ? bytes.u32(h + at) : 0u; };
        // The sizes are signed here: a height of -200 means 200 rows stored top down.
        width = std::int32_t(bytes.u32(h + 4));
        height = std::int32_t(bytes.u32(h + 8));
        planes = bytes.u16(h + 12);
        layout.bitsPerPixel = int(bytes.u16(h + 14));
        // With a 16-byte header both fields lie past the end and read as 0: uncompressed, no
        // colour count declared.
        compression = field(16);
        coloursUsed = field(32);
    } else {
        return refuse(QStringLiteral("a bitmap header of %1 bytes").arg(headerBytes));
    }
    layout.headerBytes = int(headerBytes);

    const int bits = layout.bitsPerPixel;
    if (planes != 1)
        return refuse(QStringLiteral("%1 planes").arg(planes));
    QString why;
    const std::optional<BmpCompression> kind = compressionOf(compression, bits, why);
    if (!kind)
        return refuse(why);
    layout.compression = *kind;
    // Still needed after compressionOf(), which accepts uncompressed data at any depth, such as 5
    // bits.
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return refuse(QStringLiteral("%1 bits per pixel").arg(bits));
    // INT32_MIN is refused because its positive counterpart, 2147483648, does not fit the int that
    // holds the height.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return refuse(QStringLiteral("a bitmap of %1 x %2 pixels").arg(width).arg(height));
    layout.width = int(width);
    layout.bottomUp = height > 0;
    layout.height = int(std::abs(height));

    // Bit fields: in the header where it has room for them, else after it.
    qint64 paletteStart = h + headerBytes;
    if (bits == 16)
        layout.masks = {0x7c00, 0x03e0, 0x001f};
    else if (bits == 32)
        layout.masks = {0x00ff0000, 0x0000ff00, 0x000000ff};
    if (layout.compression == BmpCompression::BitFields) {
        const int needed = compression == kAlphaBitFields ? 4 : 3;
        const bool inHeader = headerBytes >= 52 && headerBytes != kOs2Version2HeaderBytes;
        // Masks start 40 bytes into the header. A 52-byte header holds 3, so with an alpha mask a
        // fourth follows it; a 40-byte one holds none, so three follow at byte 54 and the palette
        // moves to 66.
        const int held = inHeader ? std::min<int>(needed, int(headerBytes - 40) / 4) : 0;
        const qint64 following = paletteStart;
        paletteStart += 4 * (needed - held);
        if (!bytes.has(following, 4 * (needed - held)))
            return refuse(QStringLiteral("the file ends inside the bit fields"));
        // Only red, green and blue are read; an alpha mask has been counted above just to move the
        // palette past it.
        for (int i = 0; i < 3; ++i) {
            const qint64 at = i < held ? h + 40 + 4 * i : following + 4 * (i - held);
            layout.masks[size_t(i)] = bytes.u32(at) & (bits == 16 ? 0xffffu : 0xffffffffu);
        }
    }

    // The palette, and where the pixels start.
    if (paletteStart + std::int64_t(coloursUsed) * paletteEntryBytes > fileBytes)
        return refuse(QStringLiteral("a palette of %1 colours, more than the file holds").arg(coloursUsed));
    // Above 8 bits a declared palette is not kept, but its size still counts where the pixel start
    // is derived from it.
    const std::int64_t declared = coloursUsed != 0 ? std::int64_t(coloursUsed) : bits <= 8 ? std::int64_t(1) << bits : 0;
    std::int64_t entries = declared;
    layout.pixelStart = paletteStart + declared * paletteEntryBytes;
    // Example at 8 bits, palette at 54, no count declared: offset 118 leaves (118 - 54) / 4 = 16
    // entries. Offset 50 does not fit, so the pixels are taken to start after 256 entries, at
    // 1078.
    const bool offsetFits = bits <= 8 ? std::int64_t(offset) >= paletteStart + paletteEntryBytes
                                      : std::int64_t(offset) >= paletteStart;
    if (offsetFits) {
        entries = std::min<std::int64_t>(declared, (std::int64_t(offset) - paletteStart) / paletteEntryBytes);
        layout.pixelStart = offset;
    }
    if (bits <= 8) {
        // Caps the entries kept, not pixelStart: 300 declared colours at 8 bits give 256 here,
        // while the pixel start found above stands.
        entries = std::min<std::int64_t>(entries, std::int64_t(1) << bits);
        if (!bytes.has(paletteStart, entries * paletteEntryBytes))
            return refuse(QStringLiteral("the file ends inside the palette"));
        layout.palette.reserve(size_t(entries));
        for (std::int64_t i = 0; i < entries; ++i) {
            const qint64 at = paletteStart + i * paletteEntryBytes;
            // Entries are stored blue, green, red; a fourth byte, where there is one, is ignored.
            layout.palette.push_back(qRgb(int(bytes.u8(at + 2)), int(bytes.u8(at + 1)), int(bytes.u8(at))));
        }
    }

    // Rounds up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
    // units, 32 bytes. The 64-bit product holds for the largest width.
    layout.rowBytes = (std::int64_t(layout.width) * bits + 31) / 32 * 4;
    return BmpHeaderRead{std::move(layout), QString()};
}
