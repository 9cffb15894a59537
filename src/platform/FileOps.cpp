#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// Writes a copy of `source` under a temporary name in `folder`; returns its
// path, empty on failure.
QString temporaryCopy(const QString& source, const QString& folder, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return {};
    }
    QTemporaryFile out(folder + QStringLiteral(".zelvora-copy-XXXXXX"));
    out.setAutoRemove(true);
    if (!out.open()) {
        if (error)
            *error = out.errorString();
        return {};
    }
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            if (error)
                *error = out.errorString();
            return {};
        }
    }
    if (in.error() != QFileDevice::NoError || !out.flush()) {
        if (error)
            *error = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
        return {};
    }
    // The copy keeps the original's last-write time and permission bits (a
    // read-only file stays read-only), set on the open file: the temporary
    // file may have no name yet.
    struct stat original {};
    if (::fstat(in.handle(), &original) != 0 || ::fchmod(out.handle(), original.st_mode & 0777) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    const timespec times[2] = {original.st_atim, original.st_mtim};
    if (::futimens(out.handle(), times) != 0 || ::fsync(out.handle()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    out.setAutoRemove(false);
    return out.fileName();
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

} // namespace

QString copyIntoFolder(const QString& source, const QString& folder, QString* error)
{
    const QString temporary = temporaryCopy(source, folder, error);
    if (temporary.isEmpty())
        return {};
    // The free name is taken without replacing: should another program take
    // it meanwhile, the next free one is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = folder + freeCopyName(folder, QFileInfo(source).fileName());
        if (renameWithoutReplacing(temporary, target))
            return target;
    }
    QFile::remove(temporary);
    if (error)
        *error = QStringLiteral("コピー先の名前を決められません");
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
    const QString temporary = temporaryCopy(source, QFileInfo(target).absolutePath() + QLatin1Char('/'), error);
    if (temporary.isEmpty())
        return false;
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without that rename: a hard link fails when the name is
    // taken; then the old name goes.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}
