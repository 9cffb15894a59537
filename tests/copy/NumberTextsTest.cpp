#include "copy/FreeSpaceText.h"
#include "copy/IndexPageWriter.h"
#include "grid/FolderListing.h"
#include "grid/PlateTexts.h"
#include "support/DecimalCommaLocale.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdio>

// The program's number texts have a full stop as their decimal point in
// every language: the plates' and the index page's sizes ("%.2f" KB) and
// the batch copy dialog's free space.
namespace {

TEST(NumberTexts, AFullStopUnderALanguageWithADecimalComma)
{
    const DecimalCommaLocale german;
    ASSERT_TRUE(german.active()) << "the locale de_DE.UTF-8 is missing (scripts/deps generates it)";
    // The language really writes commas, in the C library and in Qt.
    char written[16];
    std::snprintf(written, sizeof written, "%.2f", 1.5);
    ASSERT_STREQ(written, "1,50");
    ASSERT_EQ(QLocale().toString(1.5, 'f', 2), QStringLiteral("1,50"));

    EXPECT_EQ(sizeText(1536), QStringLiteral("1.50KB"));
    EXPECT_EQ(sizeText(13292), QStringLiteral("12.98KB"));
    EXPECT_EQ(freeSpaceText(1294467072), QStringLiteral("ﾃﾞｨｽｸ空き容量 1234.5MB"));
    EXPECT_EQ(freeSpaceText(-1), QStringLiteral("ﾃﾞｨｽｸ空き容量 -9.5367E-7MB"));
    EXPECT_EQ(generalNumber(0.00001, 5), QStringLiteral("0.00001"));

    // The index page's size line.
    TempFolder folder;
    IndexPageWriter::Run run;
    run.page.IndexFileName = QStringLiteral("page");
    run.CurrentDir = folder.path();
    run.TargetDir = folder.path();
    run.MaxDots = 80;
    run.today = QDate(2026, 12, 16);
    run.info.InfoSize = 1;
    {
        IndexPageWriter writer(run);
        writer.addCell({QStringLiteral("a.jpg"), 13292, dosDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4)))},
                       QSize(80, 60));
        writer.close();
    }
    const QString page = QString::fromUtf8(folder.read(QStringLiteral("page.htm")));
    EXPECT_TRUE(page.contains(QStringLiteral("\r\n12.98KB\r\n"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("12,98")));
}

} // namespace
