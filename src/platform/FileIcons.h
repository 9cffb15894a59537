#pragma once

#include <QIcon>
#include <QString>

// The icon the desktop theme gives a file's type (by its name and content),
// with a generic document icon when the theme has none.  Never opens
// anything but regular files.
QIcon associatedIcon(const QString& path);
