/*
 * Climbs from a path to the nearest existing folder and asks its volume for the free bytes.
 */
#include "platform/FreeSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

qint64 freeBytesOfVolumeHolding(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return -1;
    QString existing = QDir::cleanPath(path);
    // A file also moves up to its folder. The root is its own parent, which ends the climb.
    while (!QFileInfo(existing).isDir()) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return -1;
        existing = parent;
    }
    const QStorageInfo volume(existing);
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}
