/*
 * Records on disk what a write in place is about to change, and puts the file back from that
 * record when the write fails or is cut off. A writer calls keepContent() or keepLength() before
 * touching its file, then finish() once the new bytes are written out, or undo() to go back. For
 * entries left behind, finishInterruptedWrites() learns from the head of each which file to open
 * and how long it was. Both ways back end in putBack(), and the lock on an entry tells a live
 * writer from a dead one.
 */
#include "files/WriteJournal.h"

#include "files/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[] = "Zelvora unfinished write\n";
constexpr char kEntryEnd[] = ".journal";
// readHead() must find both line ends within this many bytes. The path takes two hex digits a
// byte, so one of 4096 bytes uses 8192 of the 16384.
constexpr qint64 kLongestHeader = 16 * 1024;

// The recorded state of a file, as the head of an entry says it.
struct EntryHead {
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 length = 0;
    bool content = false;
    qint64 contentAt = 0;
};

// The path goes in as hex so that a newline in a file name cannot end the line early. For "/a" on
// device 5, inode 77, with 100 bytes of content kept, the magic line is followed by the lines
// "2f61" and "5 77 100 1".
QByteArray headOf(const QByteArray& path, const struct stat& file, bool content)
{
    return QByteArray(kMagic) + path.toHex() + '\n' + QByteArray::number(qulonglong(file.st_dev)) + ' '
        + QByteArray::number(qulonglong(file.st_ino)) + ' ' + QByteArray::number(qint64(file.st_size)) + ' '
        + (content ? '1' : '0') + '\n';
}

bool readHead(int fd, EntryHead& head)
{
    QByteArray bytes(kLongestHeader, Qt::Uninitialized);
    const ssize_t got = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    if (got <= 0)
        return false;
    bytes.truncate(got);
    if (!bytes.startsWith(kMagic))
        return false;
    const qsizetype pathStart = sizeof kMagic - 1;
    // The buffer may also hold the start of the old content, so only the first two newlines after
    // the magic count; the content begins right behind the second.
    const qsizetype pathEnd = bytes.indexOf('\n', pathStart);
    const qsizetype end = pathEnd < 0 ? -1 : bytes.indexOf('\n', pathEnd + 1);
    if (end < 0)
        return false;
    const QList<QByteArray> numbers = bytes.mid(pathEnd + 1, end - pathEnd - 1).split(' ');
    if (numbers.size() != 4)
        return false;
    bool ok[3] = {};
    head.path = QByteArray::fromHex(bytes.mid(pathStart, pathEnd - pathStart));
    head.device = dev_t(numbers[0].toULongLong(&ok[0]));
    head.inode = ino_t(numbers[1].toULongLong(&ok[1]));
    head.length = numbers[2].toLongLong(&ok[2]);
    head.content = numbers[3] == "1";
    head.contentAt = end + 1;
    return ok[0] && ok[1] && ok[2] && !head.path.isEmpty() && head.length >= 0;
}

// Puts the file open as `fd` back as the entry `entryFd` recorded it.
bool putBack(int entryFd, const EntryHead& head, int fd)
{
    if (head.content) {
        if (!copyBytes(entryFd, head.contentAt, fd, 0, head.length))
            return false;
    } else {
        struct stat now {};
        if (::fstat(fd, &now) != 0 || now.st_size <= head.length)
            return true;   // nothing was appended yet
    }
    // Cutting comes after copying because the new content may be longer: with 100 old bytes and
    // 130 now, bytes 0 to 99 are copied back and the last 30 cut off. The fsync must succeed
    // before a caller may remove the entry, the only other copy.
    return ::ftruncate(fd, head.length) == 0 && ::fsync(fd) == 0;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The outcome for one entry no writer holds.
enum class Recovery { PutBack, Dropped, Kept };

Recovery recover(int entryFd)
{
    EntryHead head;
    if (!readHead(entryFd, head))
        return Recovery::Dropped;   // never complete: its file was not touched
    struct stat entry {};
    // A head of 60 bytes and a recorded length of 100 need an entry of exactly 160 bytes.
    if (head.content && (::fstat(entryFd, &entry) != 0 || entry.st_size != head.contentAt + head.length))
        return Recovery::Dropped;
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_NONBLOCK makes a FIFO without a
    // reader fail with ENXIO instead of hanging the recovery.
    const int fd = ::open(head.path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Gone, or no file any more: nothing to put back.  Otherwise (no
        // permission now, a read-only mount) another time.
        const bool gone = errno == ENOENT || errno == ELOOP || errno == ENOTDIR || errno == EISDIR || errno == ENXIO;
        return gone ? Recovery::Dropped : Recovery::Kept;
    }
    struct stat file {};
    Recovery outcome = Recovery::Dropped;
    // The same path may name a new file by now; old bytes go back only into the very file that was
    // recorded, by device and inode.
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_dev == head.device && file.st_ino == head.inode)
        outcome = putBack(entryFd, head, fd) ? Recovery::PutBack : Recovery::Kept;
    ::close(fd);
    return outcome;
}

} // namespace

QString journalFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value counts as unset.
    if (!state.startsWith(QLatin1Char('/')))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/zelvora/unfinished-writes/");
}

bool makeJournalFolder()
{
    // Each missing folder on the way is made private: the entries hold the
    // content of the user's files.
    const QByteArray folder = QFile::encodeName(journalFolder());
    // The search starts at 1 to skip the root, and the closing "/" of the folder makes the last
    // round create the folder itself.
    for (qsizetype slash = folder.indexOf('/', 1); slash >= 0; slash = folder.indexOf('/', slash + 1)) {
        if (::mkdir(folder.left(slash).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat made {};
    if (::stat(folder.constData(), &made) != 0)
        return false;
    if (!S_ISDIR(made.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

JournalEntry::JournalEntry() = default;

JournalEntry::~JournalEntry() = default;

bool JournalEntry::fail(int number)
{
    errno_ = number;
    return false;
}

bool JournalEntry::keepContent(int fd, const QString& path)
{
    return keep(fd, path, true);
}

bool JournalEntry::keepLength(int fd, const QString& path)
{
    return keep(fd, path, false);
}

bool JournalEntry::keep(int fd, const QString& path, bool content)
{
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return fail(errno);
    if (!makeJournalFolder())
        return fail(errno);
    const QString folder = journalFolder();
    auto entry = std::make_unique<PartialFile>(folder);
    if (!entry->open(0600))
        return fail(entry->errorNumber());
    const QByteArray head = headOf(QFile::encodeName(QFileInfo(path).absoluteFilePath()), file, content);
    if (!entry->write(head.constData(), head.size()))
        return fail(entry->errorNumber());
    if (content && !copyBytes(fd, 0, entry->handle(), head.size(), qint64(file.st_size)))
        return fail(errno);
    // ".zelvora-partial-a1B2c3" becomes "a1B2c3.journal". Recovery looks only at names with this
    // ending, so it never sees an entry before it is complete and synced.
    const QString name = folder + QFileInfo(entry->temporaryPath()).fileName().right(6) + QLatin1String(kEntryEnd);
    if (!entry->sync() || !entry->renameTo(name, false))
        return fail(entry->errorNumber());
    // Makes the new name itself last through a crash, before the caller starts to overwrite.
    syncFolder(folder);
    file_ = std::move(entry);
    name_ = name;
    length_ = qint64(file.st_size);
    contentAt_ = content ? head.size() : -1;
    return true;
}

bool JournalEntry::undo(int fd)
{
    if (!file_)
        return true;
    EntryHead head;
    head.length = length_;
    head.content = contentAt_ >= 0;
    head.contentAt = contentAt_;
    // Path, device and inode stay unset: putBack() does not use them, as the caller already has
    // the file open.
    if (!putBack(file_->handle(), head, fd))
        return fail(errno);
    finish();
    return true;
}

void JournalEntry::finish()
{
    if (!file_)
        return;
    ::unlink(QFile::encodeName(name_).constData());
    // Closing gives up the lock, so it follows the unlink; otherwise another instance could take
    // the entry and undo a finished write.
    file_.reset();
}

int finishInterruptedWrites()
{
    const QString folder = journalFolder();
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    int restored = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!QByteArray(entry->d_name).endsWith(kEntryEnd))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat before {}, named {};
        // Its writer holds the entry locked while the write goes on; an
        // entry taken by another instance's recovery meanwhile has no name.
        if (::fstat(fd, &before) == 0 && S_ISREG(before.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == before.st_ino) {
            const Recovery outcome = recover(fd);
            // Removed while still locked, so no other instance can recover it twice.
            if (outcome != Recovery::Kept)
                ::unlinkat(dirFd, entry->d_name, 0);
            restored += outcome == Recovery::PutBack ? 1 : 0;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return restored;
}
