#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// A new file written under a temporary name in a folder and renamed to its
// name only when it is whole: whenever the program stops, by a full disk or
// by being killed, that name holds nothing or the whole file, never a part.
// FileWrite (FileWrite.h) builds every write of the program on it.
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

// The folder part of `path`, ending in "/" ("./" when it names none).
QString folderOfPath(const QString& path);

class PartialFile {
public:
    // A temporary file in the folder of `besides`, created by open().
    explicit PartialFile(const QString& besides);
    // Removes the temporary file unless it was renamed, and closes it.
    ~PartialFile();

    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // Removes the leftovers of killed runs from the folder, then creates the
    // temporary file, with the permission bits `mode` as far as the umask
    // lets them, and locks it.
    bool open(mode_t mode = 0666);

    int handle() const { return fd_; }
    QString temporaryPath() const { return temporaryPath_; }

    // Writes all of `size` bytes at the end of what is written (a write the
    // disk has room for only in part is an error).
    bool write(const char* data, qint64 size);
    // Writes the file out to the disk.
    bool sync();

    // Gives the file the name `name` (a path in the same folder): replacing
    // what has that name, or only when the name is free (false with EEXIST
    // when it is taken; the file then stays for another try).  The file
    // stays open and locked until this object goes.
    bool renameTo(const QString& name, bool replacing);

    // Removes the temporary file (unless it was renamed) and closes it.
    void cancel();

    // The error number (errno) of the last failure.
    int errorNumber() const { return errno_; }

private:
    bool fail(int number);

    QString folder_;
    QString temporaryPath_;
    int fd_ = -1;
    bool renamed_ = false;
    int errno_ = 0;
};

// Renames `from` to `to` (full paths in the same folder) only when `to` does
// not exist, checked by the file system in the same step, so no file is ever
// replaced, not even by a race.
bool renameWithoutReplacing(const QString& from, const QString& to);
