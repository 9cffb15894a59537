#pragma once

#include <QString>

// Folder paths as the program holds them: always ending in "/".

// Appends "/" unless the text already ends in one.
QString withTrailingSlash(const QString& folder);

// Everything up to and including the last "/" of `path`; empty when it has none.
QString folderPartOf(const QString& path);

// `path` as an absolute path of the file system: itself when it starts with
// "/", otherwise resolved against `base` (an absolute folder; the current
// folder when empty).  Unlike Qt's
// own resolving, a path starting with ":" is a name in `base`, never one of
// Qt's built-in resources, so outside input can only ever name files.
QString absoluteFileSystemPath(const QString& path, const QString& base);
