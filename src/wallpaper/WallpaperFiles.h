#pragma once

#include <QString>

// Where the wallpaper dialog keeps its files.
struct WallpaperFiles {
    QString bitmap;   // the wallpaper bitmap, Pixvoran.bmp in the program's data folder
    QString backup;   // the backup of an earlier one of the program's bitmaps
};

// The files for the user running the program: the bitmap in the program's
// data folder; the backup in the user's own runtime folder
// ($XDG_RUNTIME_DIR/zelvora/Pixvoran.bmp), which no other user can reach,
// or, where there is none, beside the bitmap as Pixvoran-backup.bmp.
WallpaperFiles wallpaperFiles();

// Copies `source` to `backup`, replacing it, readable and writable by its
// owner alone (mode 0600) from the moment it exists.  Its folder is made
// when missing.
bool writeBackup(const QString& source, const QString& backup);
