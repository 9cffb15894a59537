/*
 * Picks the two paths the wallpaper dialog works with and copies one bitmap to the other through
 * FileWrite. The source is read whole before the target is opened, so a failed read leaves an
 * earlier backup as it was.
 */
#include "wallpaper/WallpaperFiles.h"

#include "files/FileWrite.h"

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
    // A variable that is set but names no existing folder counts as unset.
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
    FileWrite out(backup);
    // Private from the start: the new file is only its owner's while it is
    // written too.
    out.setNewFileMode(0600);
    // Stops at the first step that fails, so commit() never follows a failed write.
    return out.open() && out.write(bytes) && out.commit();
}
