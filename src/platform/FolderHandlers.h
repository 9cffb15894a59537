#pragma once

#include <QString>

// The programs the desktop offers for opening folders (its file managers, as
// the desktop's own folder handler chooses them: the user's choice first,
// then every other program whose desktop entry handles folders).

// A program the desktop offers for folders.
struct FolderHandler {
    QString id;        // its desktop entry's name, "org.gnome.Nautilus.desktop"
    QString program;   // the program the entry runs: a full path where it could be found
};

// Whether `handler` would start this program, whose executable is
// `ownProgram`: one of its own desktop entries (an older install's, or one a
// file manager made when the user chose it for folders), or any entry that
// runs the same program.
bool isThisProgram(const FolderHandler& handler, const QString& ownProgram);

// Opens `folder` with the most preferred of the desktop's folder handlers
// that is not this program.  False when there is none, or it could not be
// started.
bool openWithFolderHandler(const QString& folder, const QString& ownProgram);
