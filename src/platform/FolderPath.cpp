/*
 * Works on the text of paths alone, so they need not exist; the disk matters only when the current
 * folder is asked for.
 */
#include "platform/FolderPath.h"

#include <QDir>

QString withTrailingSlash(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString folderPartOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b.jpg" gives "/a/", "b.jpg" an empty text.
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString absoluteFileSystemPath(const QString& path, const QString& base)
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    return withTrailingSlash(base.isEmpty() ? QDir::currentPath() : base) + path;
}
