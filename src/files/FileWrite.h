#pragma once

#include "files/PartialFile.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <sys/stat.h>

// The one way the program writes a file (copies, converted pictures, index
// pages and their small pictures, icons, saved pictures, settings,
// bookmarks, the wallpaper's files): the file the user had stays their file,
// and it holds its old content or the whole new one, whenever the program
// stops.
//
// - A symbolic link is followed to the file it finally names (a missing one
//   is created); that file is written and the link stays.
// - A file nobody may write (no write permission bit), or one the user may
//   not write, is not replaced: the write fails with the reason.
// - The new content is written whole beside the file first, under a
//   temporary name (PartialFile).  It is renamed into place only where the
//   result is the same file for the user: a file of one name (no other hard
//   link) whose owner, group, permission bits, access control list and other
//   extended attributes the new file can be given, in a folder that takes
//   the new file and lets go of the old name.  This is the rule of GIO's
//   g_file_replace and of vim's backupcopy=auto.
// - Everywhere else the file is written in place: its own bytes are
//   overwritten (so links, owner, group, mode and attributes stay), and its
//   old content is kept in the journal (WriteJournal.h) until the new
//   content is written out; a failure puts the old content back at once, a
//   kill leaves it to the next write or the next start of the program.  A
//   file in a folder that takes no new file (not writable, or read-only
//   otherwise) has its new content staged in the journal folder.
class FileWrite {
public:
    explicit FileWrite(const QString& target);
    // Drops what was written unless it was committed.
    ~FileWrite();

    FileWrite(const FileWrite&) = delete;
    FileWrite& operator=(const FileWrite&) = delete;

    // Makes ready to replace the content of `target` (or to create it):
    // follows links, refuses a file the user may not write, and opens the
    // file the new content is written to.
    bool open();
    // Makes ready to write a new file beside `target`, to be named by
    // commitAsNew().
    bool openAsNewFile();

    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

    // The permission bits a new file gets (a replaced file keeps its own);
    // without it, those the umask leaves of 0666.  Before open().
    void setNewFileMode(mode_t mode) { newFileMode_ = mode; }
    // The times the written file gets (kept where the system does not allow
    // them to be set on another user's file).
    void setTimes(const timespec& accessed, const timespec& modified);

    // Puts the new content in place; false (with the reason) leaves the file
    // as it was.
    bool commit();
    // Gives the new file the name `name` in the same folder, only when it is
    // free: false with EEXIST in errorNumber() when it is taken, and the
    // file is kept for another try.
    bool commitAsNew(const QString& name);

    // Drops what was written.
    void cancel();

    // The system's error number of the last failure, or a reason of
    // FailureReason.h; and its text.
    int errorNumber() const { return errno_; }
    QString reason() const;

private:
    bool fail(int number);
    bool flush();
    // Writes out what is written so far, to the disk.
    bool writeOut();
    // Gives a new file its mode and times, and the name `name`.
    bool nameNewFile(const QString& name, bool replacing);
    bool giveTheOldFilesOwnership(const struct stat& old);
    bool applyTimes(int fd);
    bool commitInPlace();

    QString target_;
    QString file_;                   // the file written: the target with its links followed
    bool exists_ = false;
    nlink_t links_ = 0;
    bool inPlace_ = false;
    std::unique_ptr<PartialFile> staged_;
    QByteArray buffer_;
    std::optional<mode_t> newFileMode_;
    std::optional<std::pair<timespec, timespec>> times_;
    bool done_ = false;
    int errno_ = 0;
};

// Writes `bytes` as the whole content of `path` by the rule above.  False
// (with the reason in `reason`) when it fails; `path` then holds what it
// held before.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Appends `bytes` to the file `path` (links followed; created when there is
// none), needing room for those bytes only.  A failure, or a kill before the
// next write or start, takes them away again: the file keeps every byte it
// had and has all of `bytes` or none.
bool appendToFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
