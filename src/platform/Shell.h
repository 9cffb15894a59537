#pragma once

#include <QString>
#include <QStringList>

// Starting programs and opening documents.  Nothing here goes through a
// shell: a file name is always passed as one argument of its own.

// Opens a document with the program the desktop associates with its type
// (xdg-open through QDesktopServices).  False when nothing could be started.
bool openWithAssociatedProgram(const QString& path);

// Opens a folder in the desktop's file manager.
bool openFolderInFileManager(const QString& folder);

// Starts `program` detached, with `arguments` as they are, in `workingFolder`.
bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder);

// What the program does for a path it is asked to open: a folder goes to the
// file manager, a program (an executable file of a program's type) is
// started with the arguments, anything else is opened with its associated
// program.  A relative path is taken in
// `workingFolder`.  False when nothing could be started.
bool launch(const QString& path, const QStringList& arguments, const QString& workingFolder);
