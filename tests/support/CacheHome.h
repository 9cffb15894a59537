#pragma once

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
    CacheHome()
        : old_(qgetenv("XDG_CACHE_HOME"))
        , hadOld_(qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
    {
        EXPECT_TRUE(dir_.isValid());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir_.path()));
    }
    ~CacheHome()
    {
        if (hadOld_)
            qputenv("XDG_CACHE_HOME", old_);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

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
    QByteArray old_;
    bool hadOld_;
};
