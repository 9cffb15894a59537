#include "files/FileWrite.h"

#include "files/ExtendedAttributes.h"
#include "files/FailureReason.h"
#include "files/FileBytes.h"
#include "files/WriteJournal.h"

#include <QFile>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBuffered = 256 * 1024;
constexpr int kMostLinks = 40;   // as the kernel follows

// Closes a descriptor at the end of a scope.
struct Descriptor {
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// The file `path` finally names, its symbolic links followed (a link's
// relative target counts from the link's folder).  The file need not exist.
// 0, or the error number.
int followLinks(const QString& path, QString& file)
{
    QByteArray current = QFile::encodeName(path);
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            file = QFile::decodeName(current);
            return 0;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), target, sizeof target);
        if (length < 0)
            return errno;
        if (length == ssize_t(sizeof target))
            return ENAMETOOLONG;
        const QByteArray named(target, length);
        const qsizetype slash = current.lastIndexOf('/');
        current = named.startsWith('/') || slash < 0 ? named : current.left(slash + 1) + named;
    }
    return ELOOP;
}

// 0 when the user may write the regular file `info` describes at `path`;
// else why not.  A file without any write permission bit is read-only for
// everybody, root too (as the platform's copy refuses a read-only file).
int writableFile(const QByteArray& path, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return kNotRegularFile;
    if ((info.st_mode & 0222) == 0)
        return kReadOnlyFile;
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Makes `to` hold exactly the bytes of `from`.
bool copyContent(int from, int to)
{
    struct stat info {};
    return ::fstat(from, &info) == 0 && copyBytes(from, 0, to, 0, qint64(info.st_size))
        && ::ftruncate(to, info.st_size) == 0;
}

} // namespace

FileWrite::FileWrite(const QString& target) : target_(target) {}

FileWrite::~FileWrite()
{
    cancel();
}

bool FileWrite::fail(int number)
{
    errno_ = number ? number : kUnknownFailure;
    return false;
}

QString FileWrite::reason() const
{
    return failureReason(errno_);
}

void FileWrite::setTimes(const timespec& accessed, const timespec& modified)
{
    times_ = std::make_pair(accessed, modified);
}

bool FileWrite::open()
{
    // A file a killed run left half-written in place is whole again before
    // anything else is written.
    finishInterruptedWrites();
    if (const int failure = followLinks(target_, file_))
        return fail(failure);
    const QByteArray file = QFile::encodeName(file_);
    struct stat old {};
    if (::lstat(file.constData(), &old) == 0) {
        if (const int failure = writableFile(file, old))
            return fail(failure);
        exists_ = true;
        links_ = old.st_nlink;
    } else if (errno != ENOENT) {
        return fail(errno);
    }

    // The new content is private while it is written.
    staged_ = std::make_unique<PartialFile>(file_);
    if (!staged_->open(exists_ || newFileMode_ ? 0600 : 0666)) {
        if (!exists_)
            return fail(staged_->errorNumber());
        // A folder that takes no new file: the file is written in place,
        // its new content staged among the journal's files.
        if (!makeJournalFolder())
            return fail(errno);
        staged_ = std::make_unique<PartialFile>(journalFolder());
        if (!staged_->open(0600))
            return fail(staged_->errorNumber());
        inPlace_ = true;
    }
    inPlace_ = inPlace_ || links_ > 1;
    // Written in place, the old content must be read to be kept.
    if (inPlace_ && ::faccessat(AT_FDCWD, file.constData(), R_OK, AT_EACCESS) != 0)
        return fail(errno);
    return true;
}

bool FileWrite::openAsNewFile()
{
    file_ = target_;
    staged_ = std::make_unique<PartialFile>(file_);
    return staged_->open(newFileMode_ ? 0600 : 0666) || fail(staged_->errorNumber());
}

bool FileWrite::write(const char* data, qint64 size)
{
    if (!staged_ || done_)
        return fail(EBADF);
    // Large pieces go straight to the file; small ones are gathered first.
    if (buffer_.isEmpty() && size >= kBuffered)
        return staged_->write(data, size) || fail(staged_->errorNumber());
    buffer_.append(data, size);
    return buffer_.size() < kBuffered || flush();
}

bool FileWrite::flush()
{
    if (!staged_->write(buffer_.constData(), buffer_.size()))
        return fail(staged_->errorNumber());
    buffer_.clear();
    return true;
}

bool FileWrite::applyTimes(int fd)
{
    if (!times_)
        return true;
    const timespec times[2] = {times_->first, times_->second};
    return ::futimens(fd, times) == 0;
}

bool FileWrite::giveTheOldFilesOwnership(const struct stat& old)
{
    const int fd = staged_->handle();
    struct stat mine {};
    if (::fstat(fd, &mine) != 0)
        return false;
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // The access control list may change the permission bits, so they come
    // last.
    if (!copyExtendedAttributes(QFile::encodeName(file_), fd) || ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    // The system may quietly drop what it does not allow (the set-group-ID
    // bit of a group the user is not in).
    return ::fstat(fd, &mine) == 0 && mine.st_uid == old.st_uid && mine.st_gid == old.st_gid
        && (mine.st_mode & 07777) == (old.st_mode & 07777);
}

bool FileWrite::writeOut()
{
    if (!staged_ || done_)
        return fail(EBADF);
    return (flush() && staged_->sync()) || fail(staged_->errorNumber());
}

bool FileWrite::nameNewFile(const QString& name, bool replacing)
{
    if ((newFileMode_ && ::fchmod(staged_->handle(), *newFileMode_) != 0) || !applyTimes(staged_->handle()))
        return fail(errno);
    if (!staged_->renameTo(name, replacing))
        return fail(staged_->errorNumber());
    done_ = true;
    staged_.reset();
    return true;
}

bool FileWrite::commit()
{
    if (!writeOut())
        return false;
    if (!exists_)
        return nameNewFile(file_, true);
    const QByteArray file = QFile::encodeName(file_);
    if (!inPlace_) {
        // Looked at again: the file may have changed while it was written.
        struct stat old {};
        if (::lstat(file.constData(), &old) != 0)
            return fail(errno);
        if (const int failure = writableFile(file, old))
            return fail(failure);
        if (old.st_nlink == 1 && giveTheOldFilesOwnership(old)) {
            if (!applyTimes(staged_->handle()))
                return fail(errno);
            if (staged_->renameTo(file_, true)) {
                done_ = true;
                staged_.reset();
                return true;
            }
            // A name the folder does not let go (another user's file in a
            // sticky folder, a file mounted over): written in place.
            const int failure = staged_->errorNumber();
            if (failure != EPERM && failure != EACCES && failure != EBUSY && failure != EXDEV)
                return fail(failure);
        }
    }
    return commitInPlace();
}

bool FileWrite::commitInPlace()
{
    const Descriptor file(::open(QFile::encodeName(file_).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd < 0)
        return fail(errno);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return fail(errno);
    if (!S_ISREG(info.st_mode))
        return fail(kNotRegularFile);
    JournalEntry journal;
    if (!journal.keepContent(file.fd, file_))
        return fail(journal.errorNumber());
    if (!copyContent(staged_->handle(), file.fd) || ::fsync(file.fd) != 0) {
        const int failure = errno;
        journal.undo(file.fd);   // else the entry stays for the next run to undo
        return fail(failure);
    }
    // Another user's file keeps its own times where the system allows no
    // others.
    if (applyTimes(file.fd))
        ::fsync(file.fd);
    journal.finish();
    done_ = true;
    staged_.reset();
    return true;
}

bool FileWrite::commitAsNew(const QString& name)
{
    return writeOut() && nameNewFile(name, false);
}

void FileWrite::cancel()
{
    staged_.reset();
    buffer_.clear();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    FileWrite file(path);
    const bool written = file.open() && file.write(bytes) && file.commit();
    if (!written && reason)
        *reason = file.reason();
    return written;
}

bool appendToFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    const auto failed = [reason](int number) {
        if (reason)
            *reason = failureReason(number ? number : kUnknownFailure);
        return false;
    };
    finishInterruptedWrites();
    QString file;
    if (const int failure = followLinks(path, file))
        return failed(failure);
    const QByteArray name = QFile::encodeName(file);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? writeWholeFile(file, bytes, reason) : failed(errno);
    if (const int failure = writableFile(name, info))
        return failed(failure);
    const Descriptor fd(::open(name.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    if (fd.fd < 0)
        return failed(errno);
    JournalEntry journal;
    if (!journal.keepLength(fd.fd, file))
        return failed(journal.errorNumber());
    const char* data = bytes.constData();
    for (qint64 left = bytes.size(); left > 0;) {
        const ssize_t written = ::write(fd.fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            const int failure = errno;
            journal.undo(fd.fd);
            return failed(failure);
        }
        data += written;
        left -= written;
    }
    if (::fsync(fd.fd) != 0) {
        const int failure = errno;
        journal.undo(fd.fd);
        return failed(failure);
    }
    journal.finish();
    return true;
}
