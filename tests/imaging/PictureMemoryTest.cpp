/*
 * Checks the images that newPicture hands out and the counters that pictureMemoryUse reports about
 * them. fill writes a pattern that depends on a seed, and holds recomputes it later, which reveals
 * pixels that were overwritten or moved while other pictures came and went. Tests of the counters
 * take a snapshot first and compare with it, so pictures or blocks that already exist do not
 * disturb them.
 */
#include "imaging/PictureMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// 2,097,152 bytes. The 64-bit type also matters to std::max further down, which needs both
// arguments to have the same type.
constexpr std::int64_t kTwoMegabytes = std::int64_t(2) << 20;

// Fills every byte of every row with a value made of `seed`, the row and the
// column, so a picture overwritten by another, or shifted, shows it.
void fill(QImage& picture, unsigned seed)
{
    for (int y = 0; y < picture.height(); ++y) {
        uchar* row = picture.scanLine(y);
        // Runs over bytesPerLine rather than the width, so the padding at the end of a row is
        // written and checked as well.
        for (qsizetype x = 0; x < picture.bytesPerLine(); ++x)
            row[x] = uchar(seed * 31 + unsigned(y) * 7 + unsigned(x));
    }
}

// Must use the same formula as fill: seed 3, row 2, column 10 gives 93 + 14 + 10 = 117. Values
// wrap at 256, so seeds that differ by a multiple of 256 look alike. constScanLine is used because
// scanLine would detach a shared image.
bool holds(const QImage& picture, unsigned seed)
{
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        for (qsizetype x = 0; x < picture.bytesPerLine(); ++x) {
            if (row[x] != uchar(seed * 31 + unsigned(y) * 7 + unsigned(x)))
                return false;
        }
    }
    return true;
}

struct Shape {
    QSize size;
    QImage::Format format;
    qsizetype bytesPerLine;  // worked out by hand: whole 32-bit words
};

TEST(PictureMemory, PicturesAreLaidOutAsQImageLaysThemOut)
{
    // Rows are rounded up to whole 4-byte words: 10 grey pixels take 12 bytes, and 33 one-bit
    // pixels need two words, so 8 bytes.
    const Shape shapes[] = {
        {{132, 99}, QImage::Format_RGB888, 396},
        {{131, 99}, QImage::Format_RGB888, 396},  // 393 bytes padded to 396
        {{1, 1}, QImage::Format_RGB888, 4},
        {{16, 12}, QImage::Format_RGB32, 64},
        {{17, 5}, QImage::Format_ARGB32, 68},
        {{10, 3}, QImage::Format_Grayscale8, 12},
        {{33, 2}, QImage::Format_Mono, 8},
        {{200, 200}, QImage::Format_RGBA64, 1600},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.size.width() << "x" << shape.size.height() << " format "
                                        << int(shape.format));
        QImage picture = newPicture(shape.size, shape.format);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), shape.size);
        EXPECT_EQ(picture.format(), shape.format);
        EXPECT_EQ(picture.bytesPerLine(), shape.bytesPerLine);
        EXPECT_EQ(picture.sizeInBytes(), shape.bytesPerLine * shape.size.height());
        EXPECT_EQ(picture.bytesPerLine(), QImage(shape.size, shape.format).bytesPerLine());
        fill(picture, 3);
        EXPECT_TRUE(holds(picture, 3));
    }
}

// Zero or negative sides and an invalid format yield a null image, which callers have to test for;
// no exception is expected.
TEST(PictureMemory, EmptySizesGiveNullPictures)
{
    EXPECT_TRUE(newPicture(QSize(0, 10), QImage::Format_RGB888).isNull());
    EXPECT_TRUE(newPicture(QSize(10, 0), QImage::Format_RGB888).isNull());
    EXPECT_TRUE(newPicture(QSize(-1, 5), QImage::Format_RGB888).isNull());
    EXPECT_TRUE(newPicture(QSize(5, 5), QImage::Format_Invalid).isNull());
}

TEST(PictureMemory, LivePicturesKeepTheirPixelsWhileOthersComeAndGo)
{
    // 300 pictures of mixed sizes (about 7 MB, so several blocks of 2 MB);
    // every other one is dropped and replaced by one of another size; all
    // that are alive still hold their own pixels.
    std::vector<QImage> pictures;
    for (unsigned i = 0; i < 300; ++i) {
        pictures.push_back(newPicture(QSize(100 + int(i % 7) * 10, 60 + int(i % 5)), QImage::Format_RGB888));
        ASSERT_FALSE(pictures.back().isNull());
        fill(pictures.back(), i);
    }
    for (unsigned i = 0; i < 300; i += 2) {
        // Releases the old picture before the new one is requested, so its memory can be reused at
        // once. Assigning directly would keep both alive for a moment.
        pictures[i] = QImage();
        pictures[i] = newPicture(QSize(90 + int(i % 3) * 20, 70), QImage::Format_RGB888);
        fill(pictures[i], 1000 + i);
    }
    // Even positions were replaced and carry seed 1000 + i; odd ones still carry i from the first
    // loop.
    for (unsigned i = 0; i < 300; ++i)
        EXPECT_TRUE(holds(pictures[i], i % 2 == 0 ? 1000 + i : i)) << "picture " << i;
}

TEST(PictureMemory, MemoryGoesBackWhenThePicturesGo)
{
    const PictureMemoryUse before = pictureMemoryUse();
    {
        std::vector<QImage> pictures;
        for (int i = 0; i < 400; ++i)  // 400 x 39,204 bytes: more than 15 MB
            pictures.push_back(newPicture(QSize(132, 99), QImage::Format_RGB888));
        const PictureMemoryUse during = pictureMemoryUse();
        EXPECT_EQ(during.pictures, before.pictures + 400);
        // Two blocks are subtracted because some pictures may fit into space that was already
        // held: 15,681,600 - 4,194,304 leaves at least 11,487,296 bytes of growth.
        EXPECT_GE(during.heldBytes, before.heldBytes + 400 * 39'204 - 2 * kTwoMegabytes);
    }
    const PictureMemoryUse after = pictureMemoryUse();
    EXPECT_EQ(after.pictures, before.pictures);
    // Kept: the block new pictures are made in, and one empty block.
    EXPECT_LE(after.heldBytes, std::max(before.heldBytes, 2 * kTwoMegabytes));
}

TEST(PictureMemory, CopiesShareUntilOneIsChanged)
{
    const PictureMemoryUse before = pictureMemoryUse();
    QImage original = newPicture(QSize(40, 30), QImage::Format_RGB888);
    fill(original, 5);
    QImage copy = original;
    EXPECT_EQ(copy.constBits(), original.constBits());
    // The non-const scanLine makes the copy detach from the original. Inverting the byte
    // guarantees a different value, whatever the pattern held there.
    copy.scanLine(0)[0] = uchar(~copy.constScanLine(0)[0]);
    EXPECT_NE(copy.constBits(), original.constBits());
    EXPECT_TRUE(holds(original, 5));
    original = QImage();
    EXPECT_EQ(pictureMemoryUse().pictures, before.pictures);  // the changed copy has memory of its own
    EXPECT_FALSE(holds(copy, 5));
}

TEST(PictureMemory, LargePicturesAreNotPooled)
{
    const PictureMemoryUse before = pictureMemoryUse();
    // 1000 rows of 4000 bytes exceed a whole block of 2 MB. Such a picture works like the others
    // but does not appear in the count.
    QImage large = newPicture(QSize(1000, 1000), QImage::Format_RGB32);  // 4 MB
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(large.bytesPerLine(), 4000);
    EXPECT_EQ(pictureMemoryUse().pictures, before.pictures);
    QImage wide = newPicture(QSize(200'000, 1), QImage::Format_RGB888);  // one row past the limit
    ASSERT_FALSE(wide.isNull());
    EXPECT_EQ(pictureMemoryUse().pictures, before.pictures);
    fill(large, 9);
    EXPECT_TRUE(holds(large, 9));
}

TEST(PictureMemory, ThreadsMakeAndDropPicturesTogether)
{
    const PictureMemoryUse before = pictureMemoryUse();
    // Each thread writes only to its own element, so no lock is needed, and the results are read
    // after the join.
    std::vector<int> damaged(2, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        // t is captured by value because the loop changes it while the thread runs.
        threads.emplace_back([t, &damaged] {
            std::vector<QImage> kept(50);
            for (unsigned i = 0; i < 3000; ++i) {
                QImage& slot = kept[i % kept.size()];
                // A slot comes round again after 50 steps, so it holds the seed of i - 50: at i =
                // 50, slot 0 still has the pattern of i = 0. The slots are null during the first
                // round and are skipped.
                if (!slot.isNull() && !holds(slot, unsigned(t) * 100'000 + i - unsigned(kept.size())))
                    ++damaged[size_t(t)];
                slot = newPicture(QSize(50 + int(i % 11), 40), QImage::Format_RGB888);
                fill(slot, unsigned(t) * 100'000 + i);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(damaged[0], 0);
    EXPECT_EQ(damaged[1], 0);
    // Each thread's kept pictures die with its lambda, before join returns, so the count must be
    // back where it began.
    EXPECT_EQ(pictureMemoryUse().pictures, before.pictures);
}

} // namespace
