#include "imaging/PictureFileAccess.h"

#include "imaging/PictureFileErrors.h"

#include <QFileInfo>
#include <QSaveFile>

void openForReading(QFile& file)
{
    const QString path = file.fileName();
    const QFileInfo info(path);
    if (!info.exists())
        throw FileReadError(path, QStringLiteral("ファイルがありません"));
    if (info.isDir())
        throw FileReadError(path, QStringLiteral("フォルダです"));
    if (!info.isFile())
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
