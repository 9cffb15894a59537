#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

// Writes a copy of `source` into `copy` (open, in the target's folder).
bool writeCopy(const QString& source, PartialFile& copy, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    if (!copy.open()) {
        if (error)
            *error = copy.errorString();
        return false;
    }
    QFile& out = copy.file();
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            if (error)
                *error = out.errorString();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError || !out.flush()) {
        if (error)
            *error = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
        return false;
    }
    // The copy keeps the original's last-write time and permission bits (a
    // read-only file stays read-only).
    struct stat original {};
    if (::fstat(in.handle(), &original) != 0 || !copy.setMode(original.st_mode & 0777)) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const timespec times[2] = {original.st_atim, original.st_mtim};
    if (::futimens(out.handle(), times) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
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
    PartialFile copy(folder + QFileInfo(source).fileName());
    if (!writeCopy(source, copy, error))
        return {};
    // The free name is taken without replacing: should another program take
    // it meanwhile, the next free one is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = folder + freeCopyName(folder, QFileInfo(source).fileName());
        if (copy.commitAs(target, false))
            return target;
        if (copy.errorNumber() != EEXIST)
            break;
    }
    if (error)
        *error = copy.errorNumber() == EEXIST ? QStringLiteral("コピー先の名前を決められません") : copy.errorString();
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
    PartialFile copy(target);
    if (!writeCopy(source, copy, error))
        return false;
    if (!copy.commit()) {
        if (error)
            *error = copy.errorString();
        return false;
    }
    return true;
}
