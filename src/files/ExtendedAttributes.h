#pragma once

#include <QByteArray>

// Gives the open file `fd` exactly the extended attributes of the file
// `path` (not following a link): its access control list among them, and
// none that `path` has not.  False when one cannot be given or taken away
// (the system allows some to root only), or they cannot be read.
bool copyExtendedAttributes(const QByteArray& path, int fd);
