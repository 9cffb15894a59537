#pragma once

#include "platform/FolderPath.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for at start-up.
//
//   zelvora [FOLDER-OR-FILE [/SIZE | THUMBFOLDER [PREFIX [xSIZE]]]]
//
// A folder argument names the folder part of a path (everything up to and
// including its last "/"), so a file inside a folder opens that folder; a
// path naming an existing folder stands for that folder itself.  The second
// argument is a size option when it starts with "/" and names no existing
// file or folder; a size option ends the evaluation.  Otherwise it names the
// folder of prepared thumbnails (by its folder part), the third is the
// thumbnails' file-name prefix, and the fourth, with its first character
// dropped, the thumbnail size.  Folders that do not exist are ignored
// silently.  An empty argument keeps its place.  An existing file named
// first (as a file manager hands one over) is the picture to show.
struct CommandLineRequest {
    QString currentDir;                 // full path ending in "/", or empty
    QString thumbDir;                   // full path ending in "/", or empty
    std::optional<QString> thumbPrefix; // set when a third argument was given
    std::optional<QString> sizeText;    // the text to hand to SetImageSize
    QString shownFile;                  // the file the first argument names, without its folder, or empty
};

// `arguments` excludes the program's own path; relative paths are resolved
// against `workingFolder`.
CommandLineRequest interpretCommandLine(const QStringList& arguments, const QString& workingFolder);

// `path` as an absolute, cleaned folder path ending in "/", resolved against
// `workingFolder`; empty when `path` is empty or no such folder exists.
QString existingFullFolder(const QString& path, const QString& workingFolder);

