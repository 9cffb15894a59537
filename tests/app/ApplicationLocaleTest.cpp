#include "app/Application.h"
#include "support/DecimalCommaLocale.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMimeDatabase>

#include <gtest/gtest.h>

#include <cstdio>

// The program speaks Japanese whatever the system's language: Qt's own
// windows show dates and file types the Japanese way, and numbers written
// through the C library keep a full stop.
namespace {

TEST(ApplicationLocale, JapaneseUnderAnyLanguageWithAFullStopForNumbers)
{
    const DecimalCommaLocale german;
    ASSERT_TRUE(german.active()) << "the locale de_DE.UTF-8 is missing (scripts/deps generates it)";
    ASSERT_EQ(QLocale().language(), QLocale::German);

    setUpApplication(*qApp);

    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 16), QLocale::ShortFormat), QStringLiteral("2026/12/16"));
    EXPECT_EQ(QMimeDatabase().mimeTypeForName(QStringLiteral("image/jpeg")).comment().trimmed(), QStringLiteral("JPEG 画像"));
    char written[16];
    std::snprintf(written, sizeof written, "%.2f", 1.5);
    EXPECT_STREQ(written, "1.50");
}

} // namespace
