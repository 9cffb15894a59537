/*
 * Builds the path from the generic cache location, without creating the folder or checking that it
 * exists.
 */
#include "platform/SharedThumbnailFolder.h"

#include <QStandardPaths>

QString sharedThumbnailFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return QString();
    return cache + QStringLiteral("/thumbnails/");
}
