#pragma once

#include "files/FileWrite.h"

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

// Copies `source` to `target`, replacing the content of `target` by the rule
// of FileWrite: `target` holds its old content or the whole new one, and
// stays the user's file (links, owner, group, permission bits); one the user
// may not write is not replaced.  A new target gets the source's permission
// bits; either gets its last-write time.  Copying a file onto itself (by any
// path or link) is refused and leaves it intact.  The reason of a failure,
// in Japanese, goes to `error`.
bool copyReplacing(const QString& source, const QString& target, QString* error = nullptr);
