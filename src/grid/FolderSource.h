#pragma once

#include <QString>

// Where the shown pictures come from: the folder shown and, optionally, a
// folder of prepared thumbnails with their file-name prefix.  Folder paths
// always end in "/"; file names are held without folder and CurrentDir is
// put in front of them when a path is needed.
struct FolderSource {
    QString CurrentDir;     // the folder shown
    QString ThumbDir;       // prepared thumbnails; empty = none
    QString ThumbPrefix;    // their file-name prefix
    QString LastTargetDir;  // last destination of copy and send commands; starts as CurrentDir

    QString pathOf(const QString& fileName) const { return CurrentDir + fileName; }
};
