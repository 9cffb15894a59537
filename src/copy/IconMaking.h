#pragma once

#include <QString>

// The icon of one picture: `CurrentDir` + `FileName` (a bitmap or a JPEG
// picture) stretched to 32 x 32 pixels, each side on its own (nearest
// neighbour), written as `TargetDir` + the name without its extension +
// ".ico", replacing a file of that name.  The icon is 32-bit and opaque.
//
// Throws NotDecodableError when the content is not a readable picture,
// FileReadError when the file cannot be read, FileWriteError when the icon
// cannot be written; nothing is written then.
void CreateIcon(const QString& FileName, const QString& TargetDir, const QString& CurrentDir);
