#pragma once

#include <QString>

// Folder paths as the program holds them: always ending in "/".

// Appends "/" unless the text already ends in one.
QString withTrailingSlash(const QString& folder);

// Everything up to and including the last "/" of `path`; empty when it has none.
QString folderPartOf(const QString& path);
