// A read error in the middle of a picture is a file read error, never a
// picture that does not decode.

#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/PictureFileErrors.h"

#include "ImagingFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A device that fails to read once `goodBytes` bytes have been read.
class FailingDevice : public QBuffer {
public:
    FailingDevice(const QByteArray& bytes, qint64 goodBytes) : goodBytes_(goodBytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (pos() >= goodBytes_) {
            setErrorString(QStringLiteral("simulated read error"));
            return -1;
        }
        return QBuffer::readData(data, std::min(maxSize, goodBytes_ - pos()));
    }

private:
    qint64 goodBytes_;
};

struct ReadErrorCase {
    const char* what;
    bool jpeg;
    double goodPart; // part of the data read before the error
};

void PrintTo(const ReadErrorCase& c, std::ostream* os)
{
    *os << c.what;
}

class ReadErrorInPicture : public ::testing::TestWithParam<ReadErrorCase> {};

TEST_P(ReadErrorInPicture, ThrowsFileReadError)
{
    const ReadErrorCase& c = GetParam();
    // Larger than the JPEG reader's 64 KB piece, so the error can come late.
    const QImage picture = noisyPicture({400, 300}, 4);
    const QByteArray bytes = c.jpeg ? encodeJpeg(picture, 95, false) : encodeBmp(picture);
    ASSERT_GT(bytes.size(), 100 * 1024);
    FailingDevice device(bytes, qint64(bytes.size() * c.goodPart));
    try {
        const DecodedPicture decoded = c.jpeg ? decodeJpeg(device) : readBmp(device);
        ADD_FAILURE() << c.what << ": no read error, status " << int(decoded.status);
    } catch (const FileReadError& error) {
        EXPECT_EQ(error.reason(), QStringLiteral("simulated read error"));
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ReadErrorInPicture,
                         ::testing::Values(ReadErrorCase{"JPEG at once", true, 0.0},
                                           ReadErrorCase{"JPEG in the middle", true, 0.7},
                                           ReadErrorCase{"bitmap at once", false, 0.0},
                                           ReadErrorCase{"bitmap in the pixels", false, 0.5}));

// The same data without the error decodes, so the error is what counts.
TEST(ReadErrorInPicture, WithoutTheErrorTheDataDecodes)
{
    const QImage picture = noisyPicture({400, 300}, 4);
    for (const bool jpeg : {true, false}) {
        const QByteArray bytes = jpeg ? encodeJpeg(picture, 95, false) : encodeBmp(picture);
        FailingDevice device(bytes, bytes.size());
        const DecodedPicture decoded = jpeg ? decodeJpeg(device) : readBmp(device);
        EXPECT_EQ(decoded.status, LoadStatus::Loaded) << (jpeg ? "JPEG" : "bitmap");
        EXPECT_EQ(decoded.fullSize, QSize(400, 300));
    }
}

// A bitmap that starts further into the device is read from there.
TEST(ReadErrorInPicture, BitmapIsReadFromTheDevicesPosition)
{
    const QImage picture = noisyPicture({10, 10}, 6);
    QBuffer buffer;
    buffer.setData(QByteArray("prefix") + encodeBmp(picture));
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(6);
    const DecodedPicture decoded = readBmp(buffer);
    ASSERT_EQ(decoded.status, LoadStatus::Loaded);
    EXPECT_EQ(compare(decoded.image, picture).largest, 0);
}

} // namespace
