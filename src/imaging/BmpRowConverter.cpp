/*
 * Turns one stored bitmap row into RGB bytes or palette indexes for a chosen list of columns. The
 * constructor fixes the row depth and prepares what that depth needs: a flat palette of RGB
 * triples up to 8 bits, or three mask channels for 16 and 32 bits. toRgb then only switches on the
 * depth, and for palette rows it calls toIndexes first and looks the colours up afterwards. Both
 * methods are const and write nothing but the output buffer.
 */
#include "imaging/BmpRowConverter.h"

#include <bit>
#include <cstring>

namespace {

// Channels up to this largest value are scaled through a table.
constexpr std::uint32_t kLargestTabled = 0xffff;

int rowBitsOf(const BmpLayout& layout)
{
    switch (layout.compression) {
    case BmpCompression::Rle4:
    case BmpCompression::Rle8:
        return 8;
    case BmpCompression::Rle24:
        return 24;
    case BmpCompression::None:
    case BmpCompression::BitFields:
        break;
    }
    return layout.bitsPerPixel;
}

} // namespace

// A zero mask gets shift 0, because countr_zero would give 32 and shifting a 32-bit value that far
// is undefined. Mask 0x7c00 gives shift 10 and largest 31.
BmpRowConverter::Channel::Channel(std::uint32_t bits)
    : mask(bits), shift(bits == 0 ? 0 : std::countr_zero(bits)), largest(bits >> shift)
{
    // Wider channels leave `levels` empty, which is how operator() knows to compute each value in
    // 64 bits.
    if (largest > kLargestTabled)
        return;
    // A zero mask still gets one entry, 0, so operator() finds a table and never divides by zero.
    // Doubling both sides rounds to nearest: 16 of 31 gives (8160 + 31) / 62 = 132.
    levels.resize(size_t(largest) + 1);
    for (std::uint32_t value = 0; value <= largest; ++value)
        levels[value] = largest == 0 ? 0 : uchar((value * 510 + largest) / (2 * largest));
}

BmpRowConverter::BmpRowConverter(const BmpLayout& layout)
    : bits_(rowBitsOf(layout))
{
    if (bits_ <= 8) {
        // Entries the palette lacks stay zero, so every possible index byte has a colour.
        for (size_t i = 0; i < layout.palette.size() && i < 256; ++i) {
            colours_[3 * i] = uchar(qRed(layout.palette[i]));
            colours_[3 * i + 1] = uchar(qGreen(layout.palette[i]));
            colours_[3 * i + 2] = uchar(qBlue(layout.palette[i]));
        }
    } else if (bits_ == 16 || bits_ == 32) {
        for (size_t i = 0; i < 3; ++i)
            channels_[i] = Channel(layout.masks[i]);
        plainThirtyTwo_ = bits_ == 32 && layout.masks == std::array<std::uint32_t, 3>{0xff0000, 0xff00, 0xff};
    }
}

void BmpRowConverter::toRgb(const uchar* row, std::span<const int> columns, uchar* rgb) const
{
    switch (bits_) {
    case 24:
        for (const int x : columns) {
            const uchar* pixel = row + qint64(x) * 3;  // blue, green, red
            rgb[0] = pixel[2];
            rgb[1] = pixel[1];
            rgb[2] = pixel[0];
            rgb += 3;
        }
        return;
    case 32:
        if (plainThirtyTwo_) {
            for (const int x : columns) {
                const uchar* pixel = row + qint64(x) * 4;  // blue, green, red, unused
                rgb[0] = pixel[2];
                rgb[1] = pixel[1];
                rgb[2] = pixel[0];
                rgb += 3;
            }
            return;
        }
        for (const int x : columns) {
            const uchar* at = row + qint64(x) * 4;
            // Each byte is widened before its shift, since a high byte of 128 or more shifted by
            // 24 would not fit an int.
            const std::uint32_t pixel = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8
                | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
            rgb[0] = channels_[0](pixel);
            rgb[1] = channels_[1](pixel);
            rgb[2] = channels_[2](pixel);
            rgb += 3;
        }
        return;
    case 16:
        for (const int x : columns) {
            const uchar* at = row + qint64(x) * 2;
            const std::uint32_t pixel = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8;
            rgb[0] = channels_[0](pixel);
            rgb[1] = channels_[1](pixel);
            rgb[2] = channels_[2](pixel);
            rgb += 3;
        }
        return;
    default:
        break;
    }
    // Palette bitmaps: the indexes first, then their colours, in place from
    // the end so no index is overwritten before it is looked up.
    const size_t count = columns.size();
    // The indexes take the first `count` bytes of `rgb`, which has room for three times as many.
    toIndexes(row, columns, rgb);
    for (size_t i = count; i-- > 0;)
        std::memcpy(rgb + 3 * i, colours_.data() + 3 * size_t(rgb[i]), 3);
}

void BmpRowConverter::toIndexes(const uchar* row, std::span<const int> columns, uchar* indexes) const
{
    switch (bits_) {
    case 8:
        for (const int x : columns)
            *indexes++ = row[x];
        return;
    case 4:
        // Even columns sit in the high half of the byte.
        for (const int x : columns)
            *indexes++ = uchar(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0f);
        return;
    case 2:
        // Column 5 is in byte 1, shifted right by 6 - 2 = 4.
        for (const int x : columns)
            *indexes++ = uchar(row[x / 4] >> (6 - 2 * (x % 4)) & 0x03);
        return;
    case 1:
        for (const int x : columns)
            *indexes++ = uchar(row[x / 8] >> (7 - x % 8) & 1);
        return;
    default:
        break;
    }
}
