#pragma once

#include <QString>
#include <QStringList>

// The mounted file systems the program offers for walking, by their root
// folders: "/" always, then every volume mounted from a device (disks,
// partitions, removable media), in the order of their roots.  Kernel and
// pseudo file systems (/proc, /sys, /dev, ...) are left out.
QStringList volumeRoots();

// The root of the listed volume that holds `path` (the one with the longest
// root that starts it); "/" when none is longer.
QString volumeRootOf(const QString& path, const QStringList& roots);
