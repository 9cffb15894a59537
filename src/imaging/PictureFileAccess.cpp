#include "imaging/PictureFileAccess.h"

#include "imaging/PictureFileErrors.h"
#include "files/FailureReason.h"
#include "files/FileWrite.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void openForReading(QFile& file)
{
    const QString path = file.fileName();
    // One look at what the path names (the grid opens thousands of files).
    struct stat info {};
    if (path.isEmpty())
        throw FileReadError(path, failureReason(ENOENT));
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        throw FileReadError(path, failureReason(errno));
    if (S_ISDIR(info.st_mode))
        throw FileReadError(path, failureReason(EISDIR));
    if (!S_ISREG(info.st_mode))
        throw FileReadError(path, failureReason(kNotRegularFile));
    // Opened here, so that the reason of a failure is the system's own.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileReadError(path, failureReason(errno));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileReadError(path, deviceFailureReason(file));
    }
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (!writeWholeFile(path, bytes, &reason))
        throw FileWriteError(path, reason);
}
