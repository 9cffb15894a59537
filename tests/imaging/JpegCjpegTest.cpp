#include "imaging/JpegEncoder.h"

#include "ImagingFixtures.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ostream>

// The encoder writes what libjpeg-turbo's own cjpeg writes for the same
// pixels and options: the library's defaults, the quality with
// baseline-limited tables (cjpeg's -baseline), and its simple progression.
namespace {

// A binary PPM (P6) of the picture's RGB pixels, cjpeg's plainest input.
QByteArray ppm(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes = QByteArray("P6\n") + QByteArray::number(rgb.width()) + ' ' + QByteArray::number(rgb.height())
        + "\n255\n";
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return bytes;
}

struct CjpegCase {
    int quality;
    bool progressive;
};

void PrintTo(const CjpegCase& c, std::ostream* os)
{
    *os << "quality " << c.quality << (c.progressive ? " progressive" : " baseline");
}

class SameAsCjpeg : public ::testing::TestWithParam<CjpegCase> {};

TEST_P(SameAsCjpeg, ByteForByte)
{
    const QString cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    ASSERT_FALSE(cjpeg.isEmpty()) << "cjpeg (libjpeg-turbo-progs) is needed as the reference encoder";

    // An odd size, so the edge blocks are padded too.
    const QImage picture = gradientPicture({101, 67});
    TempFolder folder;
    const QString input = folder.write(QStringLiteral("in.ppm"), ppm(picture));
    QStringList arguments{QStringLiteral("-quality"), QString::number(GetParam().quality), QStringLiteral("-baseline")};
    if (GetParam().progressive)
        arguments << QStringLiteral("-progressive");
    arguments << QStringLiteral("-outfile") << folder.file(QStringLiteral("out.jpg")) << input;
    QProcess process;
    process.start(cjpeg, arguments);
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QByteArray expected = folder.read(QStringLiteral("out.jpg"));
    ASSERT_FALSE(expected.isEmpty());
    const QByteArray ours = encodeJpeg(picture, GetParam().quality, GetParam().progressive);
    EXPECT_EQ(ours.size(), expected.size());
    EXPECT_TRUE(ours == expected);
}

INSTANTIATE_TEST_SUITE_P(Qualities, SameAsCjpeg,
                         ::testing::Values(CjpegCase{1, false}, CjpegCase{70, false}, CjpegCase{100, false},
                                           CjpegCase{1, true}, CjpegCase{70, true}, CjpegCase{100, true}));

} // namespace
