#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/types.h>

// Every file the program writes (copies, converted pictures, index pages,
// saved pictures, settings, bookmarks) is written whole under a temporary
// name in its target folder and renamed into place only when it is complete:
// whenever the program stops, by a full disk or by being killed, the final
// name holds the old file or the whole new one, never a part.
//
// The temporary names are ".zelvora-partial-" and six letters or digits.
// While it is written, such a file is locked (flock) by its writer; one that
// nobody holds locked was left by a run that was killed, and the next write
// into the same folder removes it.  The temporary files of another running
// instance stay.

// True for a name of the temporary files (no folder).
bool isPartialFileName(const QString& fileName);

// Removes the temporary files of killed runs from `folder`: those that are
// regular files and that no writer holds locked.  Returns how many went.
int removeLeftoverPartialFiles(const QString& folder);

class PartialFile {
public:
    // A temporary file for `target`, created in the target's folder by open().
    explicit PartialFile(const QString& target);
    // Removes the temporary file unless it was committed.
    ~PartialFile();

    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // Removes the leftovers of killed runs from the folder, then creates the
    // temporary file and locks it.
    bool open();

    // The open temporary file, for writing (check every write's count: a
    // write the disk has room for only in part is no error to Qt).
    QFile& file() { return file_; }
    int handle() const { return file_.handle(); }
    QString temporaryPath() const { return temporaryPath_; }

    // Gives the file the permission bits `mode` (and keeps them when it
    // replaces a file).  Without it, a replaced file's bits are kept, and a
    // new file has those the umask leaves of 0666.
    bool setMode(mode_t mode);

    // Writes out and syncs the file and renames it to the target, replacing
    // a file of that name.
    bool commit();
    // The same, to `name` (a path in the same folder) only when that name is
    // free: false with EEXIST in errorNumber() when it is taken, and the
    // temporary file is kept for another try.
    bool commitAs(const QString& name, bool replacing);

    // Removes the temporary file.
    void cancel();

    QString errorString() const { return error_; }
    int errorNumber() const { return errno_; }

private:
    bool fail(int number);
    bool writeOut();

    QString target_;
    QString temporaryPath_;
    QFile file_;
    bool modeSet_ = false;
    bool flushed_ = false;
    bool done_ = false;
    QString error_;
    int errno_ = 0;
};

// Writes `bytes` to `path` through a PartialFile, replacing the file there.
// False (with the reason in `error`) when anything fails; `path` then holds
// what it held before.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Renames `from` to `to` (full paths in the same folder) only when `to` does
// not exist, checked by the file system in the same step, so no file is ever
// replaced, not even by a race.
bool renameWithoutReplacing(const QString& from, const QString& to);
