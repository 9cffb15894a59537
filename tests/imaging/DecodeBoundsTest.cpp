// A decode may be bound to a number of bytes and cancelled from another
// thread: what the pictures decoded ahead of being asked for rely on.

#include "imaging/BmpWriter.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"

#include "support/NoisePicture.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <utility>

namespace {

void putLittleEndian(QByteArray& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// An 8-bit run-length encoded bitmap of a grey ramp: each row one run of
// `width` pixels and an end of line, then the end of the bitmap.
QByteArray runLengthEncodedGrey(int width, int height)
{
    QByteArray runs;
    for (int y = 0; y < height; ++y)
        runs.append(char(width)).append(char(y)).append('\0').append('\0');
    runs.append('\0').append('\1');
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    QByteArray bytes("BM");
    putLittleEndian(bytes, offset + std::uint32_t(runs.size()), 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, offset, 4);
    for (const auto& [value, count] : {std::pair<std::uint32_t, int>{40, 4}, {std::uint32_t(width), 4},
             {std::uint32_t(height), 4}, {1, 2}, {8, 2}, {1, 4}, {std::uint32_t(runs.size()), 4}, {2835, 4},
             {2835, 4}, {256, 4}, {0, 4}})
        putLittleEndian(bytes, value, count);
    for (std::uint32_t i = 0; i < 256; ++i)
        putLittleEndian(bytes, i * 0x010101u, 4);
    return bytes + runs;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Worked out by hand for a picture of 100 x 100 pixels:
// - JPEG: the bitmap is 100 * 100 * 3 = 30,000 bytes; a progressive file
//   adds the library's coefficient buffer, 128 bytes a block of 8 x 8: the
//   encoder's 2 x 2 subsampled luma has ceil(100 / 8) = 13 blocks each way
//   (169), each chroma component ceil(50 / 8) = 7 (49 each), 267 blocks in
//   all, 34,176 bytes;
// - bitmap: the picture, 3 bytes a pixel, 30,000; a run-length encoded one
//   (8 bits a pixel) adds its rows expanded, a byte a pixel: 40,000.
TEST(DecodeBounds, APictureNeedingMoreThanTheBoundIsRefusedAsTooLarge)
{
    TempFolder folder;
    QImage picture = noisePicture(QSize(100, 100), 7);
    writeJpeg(folder.file(QStringLiteral("baseline.jpg")), picture, 90, false);
    writeJpeg(folder.file(QStringLiteral("progressive.jpg")), picture, 90, true);
    writeBmp(folder.file(QStringLiteral("plain.bmp")), picture);
    writeFile(folder.file(QStringLiteral("encoded.bmp")), runLengthEncodedGrey(100, 100));

    const struct {
        const char* file;
        std::int64_t mostBytes;
        bool loaded;
    } cases[] = {
        {"baseline.jpg", 29'999, false},    {"baseline.jpg", 30'000, true},
        {"progressive.jpg", 64'175, false}, {"progressive.jpg", 64'176, true},
        {"plain.bmp", 29'999, false},       {"plain.bmp", 30'000, true},
        {"encoded.bmp", 39'999, false},     {"encoded.bmp", 40'000, true},
        {"baseline.jpg", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " within " + std::to_string(c.mostBytes));
        DecodeOptions options;
        options.mostBytes = c.mostBytes;
        Picture loaded;
        const LoadStatus status = loaded.load(folder.file(QString::fromLatin1(c.file)), options);
        EXPECT_EQ(status == LoadStatus::Loaded, c.loaded);
        EXPECT_EQ(loaded.tooLarge(), !c.loaded);
        EXPECT_EQ(loaded.size(), QSize(100, 100));   // known either way
        EXPECT_EQ(loaded.isEmpty(), !c.loaded);
    }
}

// A device that sets a flag once `after` bytes have been read from it.
class FlaggingBuffer : public QBuffer {
public:
    FlaggingBuffer(const QByteArray& bytes, qint64 after, std::atomic<bool>& flag) : after_(after), flag_(flag)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (pos() >= after_)
            flag_ = true;
        return QBuffer::readData(data, std::min<qint64>(maxSize, 4096));
    }

private:
    qint64 after_;
    std::atomic<bool>& flag_;
};

TEST(DecodeBounds, ACancelledDecodeStopsWithoutAPicture)
{
    const QImage picture = noisePicture(QSize(512, 512), 3);
    for (const bool progressive : {false, true}) {
        const QByteArray jpeg = encodeJpeg(picture, 90, progressive);
        ASSERT_GT(jpeg.size(), 200'000);
        const struct {
            const char* what;
            qint64 flagAfter;   // bytes read before the flag is set
            bool cancelled;
        } cases[] = {
            {"flag set before", 0, true},
            {"flag set half way", jpeg.size() / 2, true},
            {"flag never set", jpeg.size() + 1, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (progressive ? ", progressive" : ", baseline"));
            std::atomic<bool> cancel{false};
            FlaggingBuffer device(jpeg, c.flagAfter, cancel);
            if (c.flagAfter == 0)
                cancel = true;
            DecodeOptions options;
            options.cancel = &cancel;
            const DecodedPicture decoded = decodeJpeg(device, options);
            EXPECT_EQ(decoded.cancelled, c.cancelled);
            EXPECT_EQ(decoded.status, c.cancelled ? LoadStatus::NotDecodable : LoadStatus::Loaded);
            EXPECT_EQ(decoded.image.isNull(), c.cancelled);
            EXPECT_FALSE(decoded.tooLarge);
        }
    }
}

} // namespace
