/*
 * Builds the Japanese messages for picture files that cannot be read, written, decoded or held in
 * memory, and the exceptions that carry them. Each constructor composes its text first, as UTF-8
 * through toStdString(), and hands it to std::runtime_error; the read and write errors also keep
 * the path and the reason unformatted for their accessors.
 */
#include "imaging/PictureFileErrors.h"

#include "imaging/Picture.h"

#include <QDir>

namespace {

std::string readMessage(const QString& path, const QString& reason)
{
    // Both values go into one arg() call, so a "%2" inside a path is not taken for the reason's
    // place.
    return (QStringLiteral("ファイル%1を読み込めません (%2)").arg(QDir::toNativeSeparators(path), reason)).toStdString();
}

std::string writeMessage(const QString& path, const QString& reason)
{
    return (QStringLiteral("ファイル%1に書き込めません (%2)").arg(QDir::toNativeSeparators(path), reason)).toStdString();
}

} // namespace

QString notDecodableText(const QString& fileName)
{
    return QStringLiteral("ファイル") + fileName + QStringLiteral("は展開できない形式でした。");
}

QString tooLargeText(const QString& fileName, QSize size)
{
    // One arg() call: a "%1" in the file name stays as it is.
    return QStringLiteral("ファイル%1(%2×%3ﾋﾟｸｾﾙ)は大きすぎて、メモリに読み込めません。")
        .arg(fileName, QString::number(size.width()), QString::number(size.height()));
}

NotDecodableError::NotDecodableError(const QString& fileName)
    : std::runtime_error(notDecodableText(fileName).toStdString())
{
}

NotDecodableError::NotDecodableError(const Picture& refused, const QString& fileName)
    : std::runtime_error(refused.refusalText(fileName).toStdString())
{
}

FileReadError::FileReadError(const QString& path, const QString& reason)
    : std::runtime_error(readMessage(path, reason)), path_(path), reason_(reason)
{
}

FileWriteError::FileWriteError(const QString& path, const QString& reason)
    : std::runtime_error(writeMessage(path, reason)), path_(path), reason_(reason)
{
}
