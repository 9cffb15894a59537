#pragma once

#include <QString>
#include <QStringList>

// Starting programs and opening documents.  Nothing here goes through a
// shell: a file name is always passed as one argument of its own.

// What the desktop is asked to do.  The program uses the desktop's own
// (xdg-open through QDesktopServices, detached processes); tests install a
// recording one for their own duration.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a document with the program the desktop associates with its type.
    virtual bool openDocument(const QString& path) = 0;
    // Opens a folder in the desktop's file manager.
    virtual bool openFolder(const QString& folder) = 0;
    // Starts `program` detached, with `arguments` as they are, in `workingFolder`.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) = 0;
};

// The launcher in force; null restores the desktop's.
Launcher& launcher();
void setLauncher(Launcher* replacement);

// What the program does for a path it is asked to open: a folder goes to the
// file manager, a program (an executable file of a program's type) is
// started with the arguments, anything else is opened with its associated
// program.  A relative path is taken in `workingFolder`.  False when nothing
// could be started.
bool launch(const QString& path, const QStringList& arguments, const QString& workingFolder);
