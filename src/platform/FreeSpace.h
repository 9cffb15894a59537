#pragma once

#include <QString>
#include <QtGlobal>

// The bytes free to the user on the volume that holds `path`, or on the
// volume of its nearest existing parent folder when `path` does not exist
// yet (a destination typed before it is created).  -1 when `path` is not an
// absolute path or the volume cannot be asked.
qint64 freeBytesOfVolumeHolding(const QString& path);
