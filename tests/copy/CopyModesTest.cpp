/*
 * Runs destinationName over a table of modes, names and prefixes. A plain copy keeps the name
 * behind the prefix. The converting and index modes replace what follows the last dot, so x.y.bmp
 * becomes x.y.jpg, and MakeIcons drops the prefix: a.jpg with s_ gives a.ico.
 */
#include "copy/CopyModes.h"

#include <gtest/gtest.h>

namespace {

TEST(DestinationName, ByMode)
{
    const struct {
        int mode;
        const char* name;
        const char* prefix;
        const char* destination;
    } cases[] = {
        {CopyPlain, "Photo.JPEG", "s_", "s_Photo.JPEG"},
        {CopyPlain, "notes", "", "notes"},
        {CopyJpeg, "Photo.JPEG", "s_", "s_Photo.jpg"},
        {CopyJpeg, "a.bmp", "", "a.jpg"},
        {CopyJpeg, "x.y.bmp", "", "x.y.jpg"},
        {CopyBmp, "Photo.JPG", "t", "tPhoto.bmp"},
        {IndexReuse, "a.BMP", "s_", "s_a.jpg"},
        {IndexNew, "a.jpeg", "s_", "s_a.jpg"},
        {MakeIcons, "a.jpg", "s_", "a.ico"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(destinationName(c.mode, QString::fromUtf8(c.name), QString::fromUtf8(c.prefix)),
                  QString::fromUtf8(c.destination))
            << c.mode << " " << c.name;
}

} // namespace
