#include "wallpaper/WallpaperFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

WallpaperFiles wallpaperFiles()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    WallpaperFiles files;
    files.bitmap = data + QStringLiteral("Pixvoran.bmp");
    files.backup = !runtime.isEmpty() && QFileInfo(runtime).isDir()
        ? QDir(runtime).filePath(QStringLiteral("zelvora/Pixvoran.bmp"))
        : data + QStringLiteral("Pixvoran-backup.bmp");
    return files;
}

bool writeBackup(const QString& source, const QString& backup)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(backup).absolutePath()))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QSaveFile out(backup);
    // The temporary file takes the mode before anything is written into it;
    // renamed into place, it keeps it.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
