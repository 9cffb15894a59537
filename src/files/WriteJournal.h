#pragma once

#include "files/PartialFile.h"

#include <QString>

#include <memory>

// Where a file is written in place (its own bytes overwritten, because a new
// file renamed into place would not be the same file for the user), what
// the write changes is kept in a journal until the file is whole again: the
// old content of a file that is rewritten, the old length of a file that is
// appended to.  An entry of the journal is a file of the journal folder,
// complete before the file it names is touched, and locked (flock) by its
// writer as long as the write goes on.  An entry that nobody holds was left
// by a writer that was killed: finishInterruptedWrites() then puts its file
// back as the entry recorded it, so the file holds its old content or the
// whole new one, never a part.

// The journal folder: $XDG_STATE_HOME/zelvora/unfinished-writes/ (the state
// folder is ~/.local/state without that variable), ending in "/".
QString journalFolder();

// Creates the journal folder (only its owner may enter it).  False, with the
// reason in errno, when it cannot be made.
bool makeJournalFolder();

class JournalEntry {
public:
    JournalEntry();
    // Closes the entry.  Unless it was finished, it stays for the next
    // finishInterruptedWrites() to put its file back.
    ~JournalEntry();

    JournalEntry(const JournalEntry&) = delete;
    JournalEntry& operator=(const JournalEntry&) = delete;

    // Records the whole content of the file `path`, open as `fd` for
    // reading, before it is overwritten.
    bool keepContent(int fd, const QString& path);
    // Records the length of the file `path`, open as `fd`, before something
    // is appended to it.
    bool keepLength(int fd, const QString& path);

    // Puts the file, open as `fd` for writing, back as recorded and removes
    // the entry.  When that fails, the entry stays.
    bool undo(int fd);
    // The write is done and written out: the entry goes.
    void finish();

    int errorNumber() const { return errno_; }

private:
    bool keep(int fd, const QString& path, bool content);
    bool fail(int number);

    std::unique_ptr<PartialFile> file_;
    QString name_;          // the entry's path once it is complete
    qint64 length_ = 0;     // the file's old length
    qint64 contentAt_ = -1; // where the old content starts in the entry; -1 without one
    int errno_ = 0;
};

// Puts back every file whose write in place was cut off: each entry of the
// journal that no writer holds.  An entry whose file is gone or is another
// file now is dropped; one whose file cannot be written now stays for
// another time.  Returns how many files were put back.
int finishInterruptedWrites();
