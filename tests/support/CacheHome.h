#pragma once

#include "support/ScopedEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// XDG_CACHE_HOME pointed at an empty folder of its own while it lives: the
// shared thumbnail cache is its thumbnails/ folder.
class CacheHome {
public:
    CacheHome() : variable_("XDG_CACHE_HOME", QFile::encodeName(dir_.path())) { EXPECT_TRUE(dir_.isValid()); }

    QString thumbnails() const { return dir_.path() + QStringLiteral("/thumbnails/"); }

    // Every file below the cache folder, relative to it.
    QStringList files() const
    {
        QStringList found;
        QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(dir_.path()).relativeFilePath(it.next());
        found.sort();
        return found;
    }

private:
    QTemporaryDir dir_;
    ScopedEnvironment variable_;
};
