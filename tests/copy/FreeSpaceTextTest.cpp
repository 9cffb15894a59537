#include "copy/FreeSpaceText.h"
#include "platform/FreeSpace.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/statvfs.h>

// The free-space line of the batch copy dialog: megabytes in the general
// number format of five digits, of the volume holding the typed folder.
namespace {

TEST(GeneralNumber, FiveSignificantDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234.5, "1234.5"},         {512, "512"},
        {0.5, "0.5"},               {12345.67, "12346"},
        {99999.4, "99999"},         {99999.5, "1E5"},            // rounds to six digits
        {100000, "1E5"},            {488281.25, "4.8828E5"},
        {123456789012.0, "1.2346E11"}, {0, "0"},
        {0.00001, "0.00001"},       {0.000009999, "9.999E-6"},
        {-1.0 / 1048576, "-9.5367E-7"}, {-2048, "-2048"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(generalNumber(c.value, 5).toStdString(), c.text);
    }
}

TEST(FreeSpaceText, MegabytesWithTheirLabel)
{
    EXPECT_EQ(freeSpaceText(1294467072), QStringLiteral("ﾃﾞｨｽｸ空き容量 1234.5MB"));
    EXPECT_EQ(freeSpaceText(-1), QStringLiteral("ﾃﾞｨｽｸ空き容量 -9.5367E-7MB"));
    // Beyond 2 GB the figure is whole: 3 TB.
    EXPECT_EQ(freeSpaceText(3298534883328), QStringLiteral("ﾃﾞｨｽｸ空き容量 3.1457E6MB"));
}

TEST(FreeSpace, TheVolumeOfTheNearestExistingFolder)
{
    TempFolder folder;
    struct statvfs volume {};
    ASSERT_EQ(statvfs(QDir(folder.path()).absolutePath().toLocal8Bit().constData(), &volume), 0);
    const double expected = double(volume.f_bavail) * double(volume.f_frsize);

    // Other processes write too: the two readings may differ a little.
    for (const QString& path : {folder.path(), folder.file(QStringLiteral("not/yet/there"))}) {
        SCOPED_TRACE(path.toStdString());
        const qint64 free = freeBytesOfVolumeHolding(path);
        EXPECT_GE(free, 0);
        EXPECT_NEAR(double(free), expected, 64.0 * 1048576);
    }
    EXPECT_EQ(freeBytesOfVolumeHolding(QStringLiteral("relative/folder")), -1);
    EXPECT_EQ(freeBytesOfVolumeHolding(QString()), -1);
}

} // namespace
