#include "wallpaper/WallpaperFiles.h"

#include "files/PartialFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    PartialFile out(backup);
    // The temporary file takes the mode before anything is written into it;
    // renamed into place, it keeps it.
    return out.open() && out.setMode(0600) && out.file().write(bytes) == bytes.size() && out.commit();
}
