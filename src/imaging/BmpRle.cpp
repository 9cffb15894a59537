/*
 * Expands run-length encoded bitmap data into rows of palette indexes, or of three-byte pixels for
 * RLE24. expandBmpRle() decodes the codes, drawing bytes from ByteStream, which refills a chunk
 * through the caller's function, and hands each pixel to Expansion, which keeps the position and
 * clips to the picture. Decoding ends at the end code, when the last row is passed or when the
 * data runs out; pixels not reached keep what the target held before.
 */
#include "imaging/BmpRle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr qsizetype kChunkBytes = qsizetype(64) << 10;

// The data a byte at a time, fetched a chunk at a time.
class ByteStream {
public:
    explicit ByteStream(const std::function<qsizetype(uchar*, qsizetype)>& more)
        : more_(more), chunk_(size_t(kChunkBytes))
    {
    }

    bool next(uchar& byte)
    {
        if (at_ == end_) {
            if (ended_)
                return false;
            // A short chunk is fine, the next call asks again. A count of 0 or less ends the
            // stream for good, and the upper bound keeps at_ inside the chunk.
            end_ = std::clamp<qsizetype>(more_(chunk_.data(), kChunkBytes), 0, kChunkBytes);
            at_ = 0;
            if (end_ == 0) {
                ended_ = true;
                return false;
            }
        }
        byte = chunk_[size_t(at_++)];
        return true;
    }

private:
    const std::function<qsizetype(uchar*, qsizetype)>& more_;
    std::vector<uchar> chunk_;
    qsizetype at_ = 0;
    qsizetype end_ = 0;
    bool ended_ = false;
};

class Expansion {
public:
    Expansion(const BmpLayout& layout, const BmpRleTarget& target)
        : layout_(layout), target_(target), pixelBytes_(layout.compression == BmpCompression::Rle24 ? 3 : 1)
    {
    }

    // Sets the pixel at the current position and moves right.
    void put(const uchar* value)
    {
        // Pixels past the right edge are dropped, not wrapped to the next row, so an overlong run
        // does no more than fill its own row.
        if (x_ < layout_.width && y_ < layout_.height) {
            // Bottom-up data starts with the lowest row: of 10 rows, the first stored goes to row
            // 9.
            const qint64 row = layout_.bottomUp ? layout_.height - 1 - y_ : y_;
            uchar* at = target_.rows + row * target_.stride + x_ * pixelBytes_;
            for (int i = 0; i < pixelBytes_; ++i)
                at[i] = value[i];
        }
        moveRight(1);
    }

    // Both positions stop at the picture's edge, which put() takes as outside and done() as
    // finished.
    void moveRight(std::int64_t count) { x_ = std::min<std::int64_t>(x_ + count, layout_.width); }
    void moveOn(std::int64_t rows) { y_ = std::min<std::int64_t>(y_ + rows, layout_.height); }
    void endLine()
    {
        x_ = 0;
        moveOn(1);
    }
    bool done() const { return y_ >= layout_.height; }

private:
    const BmpLayout& layout_;
    const BmpRleTarget& target_;
    const int pixelBytes_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;  // in the order the rows are stored
};

} // namespace

void expandBmpRle(const BmpLayout& layout, const BmpRleTarget& target,
                  const std::function<qsizetype(uchar* into, qsizetype capacity)>& more)
{
    ByteStream data(more);
    Expansion picture(layout, target);
    const BmpCompression kind = layout.compression;
    uchar count = 0;
    uchar code = 0;
    // done() is tested first, so no data is fetched once the picture is full. A pair cut off after
    // its first byte is not used.
    while (!picture.done() && data.next(count) && data.next(code)) {
        if (count > 0) {
            // A run: `count` pixels of one value (RLE4: the two in `code`
            // alternating; RLE24: `code` is the blue of three bytes).
            std::array<uchar, 3> value{code, 0, 0};
            if (kind == BmpCompression::Rle24 && !(data.next(value[1]) && data.next(value[2])))
                return;
            for (int i = 0; i < count; ++i) {
                uchar index = code;
                // The high half comes first: count 5 with code 0x3A gives 3, 10, 3, 10, 3.
                if (kind == BmpCompression::Rle4)
                    index = uchar(i % 2 == 0 ? code >> 4 : code & 0x0f);
                picture.put(kind == BmpCompression::Rle24 ? value.data() : &index);
            }
            continue;
        }
        switch (code) {
        case 0:
            picture.endLine();
            break;
        case 1:
            return;
        case 2: {
            uchar right = 0;
            uchar on = 0;
            if (!(data.next(right) && data.next(on)))
                return;
            // A jump keeps the column, unlike endLine(): from column 10, 5 right and 2 on leads to
            // column 15 two rows later. The skipped pixels are not written.
            picture.moveRight(right);
            picture.moveOn(on);
            break;
        }
        // Codes 0 to 2 are taken above, so such a run has at least 3 pixels.
        default: {
            // An absolute run of `code` pixels as stored, padded to an even
            // number of bytes.
            const int bytes = kind == BmpCompression::Rle4 ? (code + 1) / 2
                : kind == BmpCompression::Rle24            ? 3 * code
                                                           : code;
            std::array<uchar, 3> value{};
            uchar byte = 0;
            for (int i = 0; i < code; ++i) {
                if (kind == BmpCompression::Rle4) {
                    // One byte serves two pixels: a run of 5 reads at 0, 2 and 4, the 3 bytes that
                    // (5 + 1) / 2 counts.
                    if (i % 2 == 0 && !data.next(byte))
                        return;
                    value[0] = uchar(i % 2 == 0 ? byte >> 4 : byte & 0x0f);
                } else {
                    for (int b = 0; b < (kind == BmpCompression::Rle24 ? 3 : 1); ++b) {
                        if (!data.next(value[size_t(b)]))
                            return;
                    }
                }
                picture.put(value.data());
            }
            // The padding byte has to be consumed, or the next count and code would be read one
            // byte early.
            if (bytes % 2 == 1 && !data.next(byte))
                return;
            break;
        }
        }
    }
}
