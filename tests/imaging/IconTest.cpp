#include "imaging/IcoWriter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

// The icon writer's file, byte by byte for a picture small enough to work
// out by hand, and as Qt's icon reader sees it.
namespace {

QImage twoByTwo()
{
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));        // top left red
    picture.setPixelColor(1, 0, QColor(0, 0, 0, 0));       // top right transparent
    picture.setPixelColor(0, 1, QColor(0, 255, 0));        // bottom left green
    picture.setPixelColor(1, 1, QColor(0, 0, 255));        // bottom right blue
    return picture;
}

TEST(IconWrite, OneImageOf32BitsWithItsMask)
{
    const QByteArray expected = QByteArray::fromHex(
        "000001000100"                          // reserved, icon, one image
        "0202000001002000" "40000000" "16000000"  // 2 x 2, 32 bits, 64 bytes at 22
        "28000000" "02000000" "04000000" "0100" "2000" "00000000" "18000000"
        "00000000" "00000000" "00000000" "00000000"
        "00ff00ff" "ff0000ff"                   // bottom row: green, blue
        "0000ffff" "00000000"                   // top row: red, transparent
        "00000000"                              // mask, bottom row: opaque
        "40000000");                            // mask, top row: the second pixel
    EXPECT_EQ(encodeIco(twoByTwo()).toHex().toStdString(), expected.toHex().toStdString());
}

TEST(IconWrite, QtReadsTheIconBack)
{
    QImage picture(32, 32, QImage::Format_RGB888);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixelColor(x, y, QColor(x * 8, y * 8, 100));
    const QByteArray icon = encodeIco(picture);
    EXPECT_EQ(icon.size(), 22 + 40 + 32 * 32 * 4 + 32 * 4);
    const QImage read = QImage::fromData(icon, "ICO");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB888), picture);
}

TEST(IconWrite, RefusesWhatNoIconHolds)
{
    EXPECT_THROW(encodeIco(QImage()), std::invalid_argument);
    EXPECT_THROW(encodeIco(QImage(257, 1, QImage::Format_RGB888)), std::invalid_argument);
}

} // namespace
