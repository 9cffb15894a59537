/*
 * Creates the working folder on demand, so a path returned is one that mkpath has made or found.
 */
#include "platform/SpillFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString spillFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return QString();
    const QString folder = cache + QStringLiteral("/zelvora");
    if (!QDir().mkpath(folder))
        return QString();
    // Set on every call, so a folder that existed with wider permissions is narrowed too.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + QLatin1Char('/');
}
