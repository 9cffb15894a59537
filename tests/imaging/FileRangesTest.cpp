/*
 * Checks that readFileRanges fills separate buffers from scattered parts of one file, and reports
 * a short file and a failed read as different outcomes. The fixture writes a temporary file whose
 * bytes follow from their offsets through byteAt, so a test can work out the expected content
 * instead of keeping a copy. It then opens a plain descriptor that the tests pass on together with
 * their ranges. Each test runs once per RangeReading value, which holds both ways of reading to
 * the same results.
 */
#include "imaging/FileRanges.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The byte at `offset` of the test file.
uchar byteAt(qint64 offset)
{
    // The quotient keeps the pattern from repeating every 256 bytes: offset 0 gives 0, while
    // offset 256 gives 1792 + 1, which is 1 after masking. Data read from 256 bytes away would
    // therefore not match.
    return uchar((offset * 7 + offset / 251) & 0xff);
}

class FileRangesTest : public ::testing::TestWithParam<RangeReading> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QByteArray bytes(kFileBytes, Qt::Uninitialized);
        for (qint64 i = 0; i < kFileBytes; ++i)
            bytes[i] = char(byteAt(i));
        QFile file(folder.filePath(QStringLiteral("data")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), kFileBytes);
        // Closing flushes what QFile still buffers, so the descriptor opened next sees all the
        // bytes.
        file.close();
        handle = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
        ASSERT_GE(handle, 0);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, and then handle may still be -1.
        if (handle >= 0)
            ::close(handle);
    }

    static constexpr qint64 kFileBytes = 600'000;
    QTemporaryDir folder;
    int handle = -1;
};

// Ranges in any order, overlapping, of every length from none to a large
// one, more of them than are read at once; the last one ends at the file's end.
TEST_P(FileRangesTest, ReadsEveryRangeWhole)
{
    std::mt19937 random(7);
    struct Wanted {
        qint64 offset;
        qint64 length;
    };
    std::vector<Wanted> wanted{{0, 1}, {0, 0}, {123'456, 200'000}, {kFileBytes - 10, 10}};
    for (int i = 0; i < 300; ++i) {
        // The largest offset is 595,000 and the longest length 5000, so a random range ends at
        // byte 600,000 at the latest.
        const qint64 offset = std::uniform_int_distribution<qint64>(0, kFileBytes - 5000)(random);
        wanted.push_back({offset, std::uniform_int_distribution<qint64>(1, 5000)(random)});
    }
    std::vector<std::vector<uchar>> buffers;
    std::vector<FileRange> ranges;
    // Each buffer has one byte more than its range, a guard that must still be 0xA5 afterwards. It
    // also gives the empty range a buffer to point to.
    for (const Wanted& range : wanted)
        buffers.emplace_back(size_t(range.length) + 1, uchar(0xA5));
    for (size_t i = 0; i < wanted.size(); ++i)
        ranges.push_back(FileRange{wanted[i].offset, wanted[i].length, buffers[i].data()});

    const RangesRead read = readFileRanges(handle, ranges, GetParam());
    ASSERT_EQ(read.outcome, RangesRead::Outcome::Whole);
    for (size_t i = 0; i < wanted.size(); ++i) {
        for (qint64 at = 0; at < wanted[i].length; ++at)
            ASSERT_EQ(buffers[i][size_t(at)], byteAt(wanted[i].offset + at)) << "range " << i << " byte " << at;
        EXPECT_EQ(buffers[i].back(), uchar(0xA5)) << "range " << i << " written past its end";
    }
    // The file's own position is left alone.
    EXPECT_EQ(::lseek(handle, 0, SEEK_CUR), 0);
}

TEST_P(FileRangesTest, AFileThatEndsEarlyOrCannotBeReadIsToldApart)
{
    std::vector<uchar> a(100), b(100);
    // One bad range decides the outcome of the whole call, even beside a readable one. The first
    // case asks for bytes 599,950 to 600,049, of which only 50 exist.
    const struct {
        const char* what;
        std::vector<FileRange> ranges;
        bool directory;
        RangesRead::Outcome outcome;
        int error;
    } cases[] = {
        {"a range past the end", {{0, 100, a.data()}, {kFileBytes - 50, 100, b.data()}}, false,
         RangesRead::Outcome::FileEnded, 0},
        {"a range wholly beyond the end", {{kFileBytes + 10, 100, a.data()}, {0, 100, b.data()}}, false,
         RangesRead::Outcome::FileEnded, 0},
        {"a folder", {{0, 100, a.data()}, {200, 100, b.data()}}, true, RangesRead::Outcome::Failed, EISDIR},
        {"a negative length", {{0, -1, a.data()}, {0, 100, b.data()}}, false, RangesRead::Outcome::Failed, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder can be opened read-only, so the error comes from reading it, not from opening
        // it.
        int source = handle;
        if (c.directory)
            source = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY);
        const RangesRead read = readFileRanges(source, c.ranges, GetParam());
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.error, c.error);
        // The fixture's own handle is left for TearDown to close.
        if (source != handle)
            ::close(source);
    }
    // A handle that is no open file.
    std::vector<FileRange> two{{0, 10, a.data()}, {10, 10, b.data()}};
    const RangesRead read = readFileRanges(-1, two, GetParam());
    EXPECT_EQ(read.outcome, RangesRead::Outcome::Failed);
    EXPECT_EQ(read.error, EBADF);
}

INSTANTIATE_TEST_SUITE_P(Readings, FileRangesTest, ::testing::Values(RangeReading::Batched, RangeReading::OneByOne),
                         [](const ::testing::TestParamInfo<RangeReading>& info) {
                             return info.param == RangeReading::Batched ? "Batched" : "OneByOne";
                         });

} // namespace
