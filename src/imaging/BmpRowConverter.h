#pragma once

#include "imaging/BmpHeader.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The one conversion of a bitmap's stored row into the program's pixels,
// for the whole picture and for the thumbnail alike: the pixels of the
// columns asked for, in their order, so a thumbnail takes only the columns
// it keeps (a column may come twice, for a picture enlarged).
//
// - 1, 2, 4 and 8 bits: the palette's colour (black beyond the palette),
//   the leftmost pixel in the high bits of a byte;
// - 16 and 32 bits: each of red, green and blue taken by its mask, and a
//   channel of n bits scaled to 8 exactly: v × 255 / (2^n − 1), rounded
//   (a mask of no bits gives 0); the other bits (alpha, unused) are ignored;
// - 24 bits: blue, green, red.
//
// Run-length encoded bitmaps are converted from their expanded rows:
// 8 bits an index for RLE4 and RLE8, 24 bits for RLE24.
class BmpRowConverter {
public:
    explicit BmpRowConverter(const BmpLayout& layout);

    // The bits per pixel of the rows this converter takes.
    int rowBits() const { return bits_; }

    // Red, green and blue, three bytes a pixel.
    void toRgb(const uchar* row, std::span<const int> columns, uchar* rgb) const;

    // The palette indexes, a byte each (rows of 8 bits or fewer only).
    void toIndexes(const uchar* row, std::span<const int> columns, uchar* indexes) const;

private:
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0;
        std::uint32_t largest = 0;   // mask >> shift
        std::vector<uchar> levels;   // every value's level, for narrower channels

        Channel() = default;
        explicit Channel(std::uint32_t bits);
        uchar operator()(std::uint32_t pixel) const
        {
            const std::uint32_t value = (pixel & mask) >> shift;
            if (!levels.empty())
                return levels[value];
            return uchar((std::uint64_t(value) * 510 + largest) / (2 * std::uint64_t(largest)));
        }
    };

    int bits_ = 0;
    bool plainThirtyTwo_ = false;  // 32 bits with the usual 8-8-8 masks
    std::array<uchar, 256 * 3> colours_{};
    std::array<Channel, 3> channels_;
};
