/*
 * Lists the mounted file systems and finds which of their roots a path lies under.
 */
#include "platform/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

QStringList volumeRoots()
{
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || !volume.device().startsWith("/dev/"))
            continue;
        const QString root = QDir::cleanPath(volume.rootPath());
        // A file mounted on its own (a container's /etc/hosts) is no volume.
        if (!roots.contains(root) && QFileInfo(root).isDir())
            roots << root;
    }
    // Sorting starts at the second entry, so "/" stays first.
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

QString volumeRootOf(const QString& path, const QStringList& roots)
{
    const QString clean = QDir::cleanPath(path);
    QString best = QStringLiteral("/");
    for (const QString& root : roots) {
        // The slash added to the root stops a partial name from matching: "/mnt/a" holds
        // "/mnt/a/x" but not "/mnt/ab".
        const bool holds = clean == root || clean.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/'));
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}
