// The cells' pictures beyond what is kept in memory: spilled to a file and
// read back with every pixel as it was.

#include "grid/CellPictureStore.h"

#include "support/FaultInjection.h"
#include "support/NoisePicture.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Widths whose rows are padded in memory (5 * 3 = 15 bytes, kept in 16) and
// widths whose rows are not (132 * 3 = 396).
const QSize kSizes[] = {{132, 99}, {5, 7}, {99, 132}, {1, 1}, {200, 3}, {37, 41}};

std::int64_t packedBytes(QSize size)
{
    return std::int64_t(size.width()) * size.height() * 3;
}

TEST(CellPictureStore, PicturesComeBackPixelForPixelWhateverIsKept)
{
    TempFolder folder;
    // Room for about two of the 132 x 99 pictures.
    const std::int64_t budget = 2 * packedBytes({132, 99});
    const auto store = CellPictureStore::create(budget, folder.path());
    std::vector<QImage> originals;
    std::vector<CellPicture> pictures;
    std::int64_t total = 0;
    for (int round = 0; round < 3; ++round) {
        for (const QSize size : kSizes) {
            originals.push_back(noisePicture(size, std::uint32_t(originals.size() + 1)));
            pictures.emplace_back(originals.back(), store);
            total += packedBytes(size);
        }
    }
    // The newest pictures that fit in the budget were never written: the
    // last five (37 x 41, 200 x 3, 1 x 1, 99 x 132, 5 x 7: 45,663 bytes);
    // with the 132 x 99 before them they would be 84,867, over 78,408.
    EXPECT_EQ(store->spilledBytes(), total - 45663);
    EXPECT_LE(store->keptBytes(), budget);

    // In order, backwards and every third: each read back whole.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t k = 0; k < pictures.size(); ++k) {
            const size_t i = pass == 0 ? k : pass == 1 ? pictures.size() - 1 - k : (k * 3) % pictures.size();
            SCOPED_TRACE(i);
            EXPECT_EQ(pictures[i].size(), originals[i].size());
            EXPECT_EQ(pictures[i].image(), originals[i]);
            EXPECT_LE(store->keptBytes(), budget);
        }
    }
}

// A picture whose row y is row rows[y] of a noise picture.
QImage pictureOfRows(QSize size, const std::vector<int>& rows, std::uint32_t seed)
{
    const QImage source = noisePicture(QSize(size.width(), size.height()), seed);
    QImage picture(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(picture.scanLine(y), source.constScanLine(rows[size_t(y)]), size_t(size.width()) * 3);
    return picture;
}

TEST(CellPictureStore, RowsRepeatingTheRowAboveAreWrittenOnce)
{
    TempFolder folder;
    const auto store = CellPictureStore::create(1, folder.path());  // keeps only the newest
    // 132 x 99 enlarged from 11 rows: each row 9 times.  The record is a
    // byte per row and 11 rows: 99 + 11 * 396 = 4,455 bytes.
    std::vector<int> enlarged;
    for (int y = 0; y < 99; ++y)
        enlarged.push_back(y / 9);
    // 5 x 7 (rows padded in memory): rows 2 and 3 repeat row 1, row 6 row
    // 5; row 4 equals row 0 but not the row above it.  Stored: rows 0, 1,
    // 4 and 5, so 7 + 4 * 15 = 67 bytes.
    const std::vector<int> mixed = {0, 1, 1, 1, 0, 5, 5};
    // No repeats: the plain 40 x 3 x 3 = 360 bytes.
    const std::vector<int> plain = {0, 1, 2};
    // One pixel: 3 bytes.
    const std::vector<int> single = {0};
    std::vector<QImage> originals = {pictureOfRows({132, 99}, enlarged, 1), pictureOfRows({5, 7}, mixed, 2),
                                     pictureOfRows({40, 3}, plain, 3), pictureOfRows({1, 1}, single, 4)};
    std::vector<CellPicture> pictures;
    for (const QImage& original : originals)
        pictures.emplace_back(original, store);
    pictures.emplace_back(noisePicture({8, 8}, 5), store);  // pushes the 1 x 1 out
    EXPECT_EQ(store->spilledBytes(), 4455 + 67 + 360 + 3);
    for (size_t i = 0; i < originals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i].image(), originals[i]);
    }
    // Read back and out of memory again, nothing is written twice; the 8 x 8
    // was written (8 * 8 * 3 = 192 bytes) when the first came back.
    EXPECT_EQ(store->spilledBytes(), 4455 + 67 + 360 + 3 + 192);
}

TEST(CellPictureStore, CopiesShareAndTheLastOneGoneEmptiesTheFile)
{
    TempFolder folder;
    const auto store = CellPictureStore::create(0, folder.path());
    const QImage original = noisePicture({50, 40}, 3);
    {
        std::vector<CellPicture> pictures{CellPicture(original, store), CellPicture(noisePicture({20, 20}, 4), store)};
        const CellPicture copy = pictures[0];
        pictures.clear();
        // Nothing is kept but the newest picture: the first went to the file.
        EXPECT_EQ(store->spilledBytes(), packedBytes({50, 40}));
        EXPECT_EQ(copy.image(), original);
    }
    EXPECT_EQ(store->spilledBytes(), 0);
    EXPECT_EQ(store->keptBytes(), 0);
}

TEST(CellPictureStore, NoSpillFileMeansEverythingStaysInMemory)
{
    TempFolder folder;
    const auto store = CellPictureStore::create(0, folder.path() + QStringLiteral("no such folder/"));
    std::vector<QImage> originals;
    std::vector<CellPicture> pictures;
    for (const QSize size : kSizes) {
        originals.push_back(noisePicture(size, std::uint32_t(originals.size() + 7)));
        pictures.emplace_back(originals.back(), store);
    }
    EXPECT_EQ(store->spilledBytes(), 0);
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(pictures[i].image(), originals[i]);
}

// A disk that fills while pictures are spilled: the ones that no longer fit
// stay in memory, and every picture comes back.
TEST(CellPictureStore, AFullDiskKeepsPicturesInMemory)
{
    TempFolder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room in the spill file for three pictures of 132 x 99 and a half.
        limitFileSize(packedBytes({132, 99}) * 7 / 2);
        const auto store = CellPictureStore::create(0, folder.path());
        std::vector<QImage> originals;
        std::vector<CellPicture> pictures;
        for (int i = 0; i < 8; ++i) {
            originals.push_back(noisePicture({132, 99}, std::uint32_t(i + 20)));
            pictures.emplace_back(originals.back(), store);
        }
        bool same = store->spilledBytes() == 3 * packedBytes({132, 99});
        for (size_t i = 0; i < pictures.size(); ++i)
            same = same && pictures[i].image() == originals[i];
        _exit(same ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CellPictureStore, TheSpillFileHasNoName)
{
    TempFolder folder;
    const auto store = CellPictureStore::create(0, folder.path());
    const CellPicture first(noisePicture({30, 30}, 9), store);
    const CellPicture second(noisePicture({30, 30}, 10), store);
    EXPECT_GT(store->spilledBytes(), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
