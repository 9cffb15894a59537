#include "imaging/PictureFileAccess.h"

#include "imaging/PictureFileErrors.h"

#include <QSaveFile>

#include <sys/stat.h>

void openForReading(QFile& file)
{
    const QString path = file.fileName();
    // One look at what the path names (the grid opens thousands of files).
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        throw FileReadError(path, QStringLiteral("ファイルがありません"));
    if (S_ISDIR(info.st_mode))
        throw FileReadError(path, QStringLiteral("フォルダです"));
    if (!S_ISREG(info.st_mode))
        throw FileReadError(path, QStringLiteral("通常のファイルではありません"));
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(path, file.errorString());
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileWriteError(path, reason);
    }
    if (!file.commit())
        throw FileWriteError(path, file.errorString());
}
