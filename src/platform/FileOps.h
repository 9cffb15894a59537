#pragma once

#include "files/PartialFile.h"

#include <QString>

// File operations that never lose a file: nothing here replaces or removes a
// file the user did not name, and a failure leaves everything as it was.

// Moves `path` to the desktop's trash (freedesktop trash), making sure the
// trash folders exist first.  True only when the file really left its folder.
bool moveToTrash(const QString& path);

// Removes `path` for good.
bool removeFile(const QString& path);

// The name a copy of `fileName` gets in `folder` when that name is taken:
// "a.jpg", then "a - コピー.jpg", "a - コピー (2).jpg", ...  `folder` ends in "/".
QString freeCopyName(const QString& folder, const QString& fileName);

// Copies `source` into `folder` under its own name, or a new free name when
// that one is taken.  Returns the path written, empty on failure (with the
// reason in `error`).
QString copyIntoFolder(const QString& source, const QString& folder, QString* error = nullptr);

// Moves `source` into `folder`, with a new free name when its own is taken.
QString moveIntoFolder(const QString& source, const QString& folder, QString* error = nullptr);

// Copies `source` to `target`, replacing `target`: the copy is written as a
// PartialFile in the target's folder and renamed into place, so `target`
// holds either its old content or the whole new one.  Copying a file onto
// itself is refused and leaves it intact.
bool copyReplacing(const QString& source, const QString& target, QString* error = nullptr);
