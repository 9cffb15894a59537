#include "imaging/PictureFileAccess.h"

#include "imaging/PictureFileErrors.h"
#include "files/PartialFile.h"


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
    QString reason;
    if (!writeWholeFile(path, bytes, &reason))
        throw FileWriteError(path, reason);
}
