#include "platform/FileOps.h"

#include "files/FailureReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool moveToTrash(const QString& path)
{
    // Qt quietly puts the trash into the current folder when the data folder
    // is missing; make sure it exists.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return false;
    const QFileInfo before(path);
    if (!before.exists() && !before.isSymLink())
        return false;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

bool removeFile(const QString& path)
{
    return QFile::remove(path);
}

QString freeCopyName(const QString& folder, const QString& fileName)
{
    if (!QFileInfo::exists(folder + fileName))
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    for (int copy = 1;; ++copy) {
        const QString candidate = copy == 1 ? base + QStringLiteral(" - コピー") + extension
                                            : base + QStringLiteral(" - コピー (%1)").arg(copy) + extension;
        if (!QFileInfo::exists(folder + candidate))
            return candidate;
    }
}

namespace {

// Writes a copy of `source` into `copy`: its bytes, and its last-write time
// and (for a new file) its permission bits, so a read-only file stays
// read-only.
bool writeCopy(const QString& source, FileWrite& copy, bool newFile, QString* error)
{
    const auto failed = [error](int number) {
        if (error)
            *error = failureReason(number);
        return false;
    };
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failed(errno);
    const auto closeIn = qScopeGuard([in] { ::close(in); });
    struct stat original {};
    if (::fstat(in, &original) != 0)
        return failed(errno);
    if (!S_ISREG(original.st_mode))
        return failed(S_ISDIR(original.st_mode) ? EISDIR : kNotRegularFile);
    copy.setNewFileMode(original.st_mode & 0777);
    copy.setTimes(original.st_atim, original.st_mtim);
    if (!(newFile ? copy.openAsNewFile() : copy.open()))
        return failed(copy.errorNumber());
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, chunk.data(), size_t(chunk.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(errno);
        if (got == 0)
            return true;
        if (!copy.write(chunk.constData(), got))
            return failed(copy.errorNumber());
    }
}

// The same file by its device and inode: also through another spelling of
// its path, a link or another hard link.
bool sameFile(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

QString copyIntoFolder(const QString& source, const QString& folder, QString* error)
{
    FileWrite copy(folder + QFileInfo(source).fileName());
    if (!writeCopy(source, copy, true, error))
        return {};
    // The free name is taken without replacing: should another program take
    // it meanwhile, the next free one is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = folder + freeCopyName(folder, QFileInfo(source).fileName());
        if (copy.commitAsNew(target))
            return target;
        if (copy.errorNumber() != EEXIST)
            break;
    }
    if (error)
        *error = copy.errorNumber() == EEXIST ? QStringLiteral("コピー先の名前を決められません") : copy.reason();
    return {};
}

QString moveIntoFolder(const QString& source, const QString& folder, QString* error)
{
    const QString target = folder + freeCopyName(folder, QFileInfo(source).fileName());
    if (renameWithoutReplacing(source, target))
        return target;
    // Another file system: copy, then remove the original once the copy is whole.
    const QString copy = copyIntoFolder(source, folder, error);
    if (copy.isEmpty())
        return {};
    if (!QFile::remove(source)) {
        if (error)
            *error = QStringLiteral("元のファイルを削除できません");
        return copy;
    }
    return copy;
}

bool copyReplacing(const QString& source, const QString& target, QString* error)
{
    if (sameFile(source, target)) {
        if (error)
            *error = QStringLiteral("同じファイルにはコピーできません");
        return false;
    }
    FileWrite copy(target);
    if (!writeCopy(source, copy, false, error))
        return false;
    if (!copy.commit()) {
        if (error)
            *error = copy.reason();
        return false;
    }
    return true;
}
