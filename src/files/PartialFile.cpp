/*
 * Writes new content under a random hidden name in the target's folder and then renames it into
 * place. The order is open, write, sync, renameTo; cancel or the destructor removes a file that
 * was not renamed. An exclusive flock, held from creation until the descriptor is closed, marks a
 * file as in use. Each open first sweeps the folder and deletes files of this naming pattern whose
 * lock is free, which are those a stopped run left behind.
 */
#include "files/PartialFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = ".zelvora-partial-";
constexpr int kPrefixLength = sizeof kPrefix - 1;
constexpr int kRandomLength = 6;

bool isNameLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isPartialName(const char* name)
{
    // Prefix and total length must both match, and the rest must be letters or digits, because the
    // sweep deletes files by this test.
    if (std::strncmp(name, kPrefix, kPrefixLength) != 0 || std::strlen(name) != size_t(kPrefixLength + kRandomLength))
        return false;
    for (int i = kPrefixLength; i < kPrefixLength + kRandomLength; ++i)
        if (!isNameLetter(name[i]))
            return false;
    return true;
}

QByteArray randomName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name(kPrefix);
    // One is taken off the array size so that the closing NUL is never drawn.
    for (int i = 0; i < kRandomLength; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// True when `fd` and the entry `name` of `dirFd` are the same file.
bool stillNamed(int fd, int dirFd, const char* name)
{
    // Device and inode together identify a file; a name that was removed or given to another file
    // fails the test.
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

bool isPartialFileName(const QString& fileName)
{
    return isPartialName(QFile::encodeName(fileName).constData());
}

QString folderOfPath(const QString& path)
{
    // "/a/b.png" gives "/a/" and "b.png" gives "./". The slash stays, so a file name can be
    // appended directly, and a path that ends in a slash is its own folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral("./") : path.left(slash + 1);
}

int removeLeftoverPartialFiles(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isPartialName(entry->d_name))
            continue;
        // Opened without following a link and without waiting (a FIFO of
        // that name is nothing of ours).
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // A file that cannot be opened is passed over; the sweep reports no errors, only how many
        // files it removed.
        if (fd < 0)
            continue;
        struct stat info {};
        // A writer holds its file locked until it is renamed or removed.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && stillNamed(fd, dirFd, entry->d_name) && ::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

PartialFile::PartialFile(const QString& besides) : folder_(folderOfPath(besides)) {}

PartialFile::~PartialFile()
{
    cancel();
}

bool PartialFile::fail(int number)
{
    errno_ = number;
    return false;
}

bool PartialFile::open(mode_t mode)
{
    removeLeftoverPartialFiles(folder_);
    const int dirFd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return fail(errno);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = randomName();
        // O_EXCL makes the call fail when the name exists, so no other file is ever opened or
        // overwritten. The umask still takes its bits from the mode.
        const int fd = ::openat(dirFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            const int number = errno;
            ::close(dirFd);
            return fail(number);
        }
        // Another writer's sweep may have taken the file between its
        // creation and the lock; then it has no name any more, and another
        // one is made.
        if (::flock(fd, LOCK_EX) != 0 || !stillNamed(fd, dirFd, name.constData())) {
            ::close(fd);
            // The lock belongs to this one opening of the file, so even a sweep in the same
            // process, which opens the file anew, finds it taken.
            continue;
        }
        ::close(dirFd);
        fd_ = fd;
        temporaryPath_ = folder_ + QFile::decodeName(name);
        return true;
    }
    ::close(dirFd);
    // Reached when all 100 attempts met a taken name or lost their file to a sweep.
    return fail(EEXIST);
}

bool PartialFile::write(const char* data, qint64 size)
{
    if (fd_ < 0 || renamed_)
        return fail(EBADF);
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        data += written;
        size -= written;
    }
    return true;
}

bool PartialFile::sync()
{
    if (fd_ < 0)
        return fail(EBADF);
    return ::fsync(fd_) == 0 || fail(errno);
}

bool PartialFile::renameTo(const QString& name, bool replacing)
{
    if (fd_ < 0 || renamed_)
        return fail(EBADF);
    const QByteArray from = QFile::encodeName(temporaryPath_);
    const QByteArray to = QFile::encodeName(name);
    // Both ways of renaming leave their reason in errno. A failed rename keeps the temporary file
    // and its lock, so the caller can try another name.
    if (replacing ? std::rename(from.constData(), to.constData()) != 0 : !renameWithoutReplacing(temporaryPath_, name))
        return fail(errno);
    // From here on cancel only closes the descriptor, since the file now has its final name.
    renamed_ = true;
    return true;
}

void PartialFile::cancel()
{
    // A second call does nothing, so the destructor may follow an explicit cancel.
    if (fd_ < 0)
        return;
    // The name goes before the descriptor is closed, so the lock covers the file as long as it has
    // its temporary name.
    if (!renamed_)
        ::unlink(QFile::encodeName(temporaryPath_).constData());
    ::close(fd_);
    fd_ = -1;
}

bool renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors mean that this kind of rename is not available. Any other, such as
    // EEXIST for a taken name, is the answer itself and stays in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without that rename: a hard link fails when the name is
    // taken; then the old name goes.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}
