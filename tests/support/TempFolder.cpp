/*
 * Joins names to one temporary folder's path; failures to create or open for writing fail the test
 * without stopping it, while read stays silent.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TempFolder::TempFolder()
{
    EXPECT_TRUE(dir_.isValid()) << "cannot make a temporary folder";
}

QString TempFolder::path() const
{
    return dir_.path() + QLatin1Char('/');
}

QString TempFolder::write(const QString& name, const QByteArray& bytes) const
{
    const QString full = file(name);
    // QFile creates no missing folders, so "a/b.jpg" could not be opened without "a".
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile out(full);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
    out.write(bytes);
    return full;
}

QString TempFolder::makeFolder(const QString& name) const
{
    const QString full = file(name);
    EXPECT_TRUE(QDir().mkpath(full)) << full.toStdString();
    // Callers can append a name directly: "a" and "a/" both end in one slash.
    return full.endsWith(QLatin1Char('/')) ? full : full + QLatin1Char('/');
}

QByteArray TempFolder::read(const QString& name) const
{
    QFile in(file(name));
    // A file that cannot be opened reads the same as an empty one.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}
