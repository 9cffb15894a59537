#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

bool openWithAssociatedProgram(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openFolderInFileManager(const QString& folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

namespace {

// A file the system can run: executable for the user and of a program's type
// (a picture on a disk that marks every file executable is still a picture).
bool isProgram(const QFileInfo& file)
{
    if (!file.isFile() || !file.isExecutable())
        return false;
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(file);
    for (const char* program : {"application/x-executable", "application/x-sharedlib",
                                "application/x-pie-executable", "application/x-shellscript"}) {
        if (type.inherits(QString::fromLatin1(program)))
            return true;
    }
    return false;
}

} // namespace

bool launch(const QString& path, const QStringList& arguments, const QString& workingFolder)
{
    const QFileInfo target(QDir(workingFolder).absoluteFilePath(path));
    if (target.isDir())
        return openFolderInFileManager(target.absoluteFilePath());
    if (isProgram(target))
        return startProgram(target.absoluteFilePath(), arguments, workingFolder);
    return openWithAssociatedProgram(target.absoluteFilePath());
}
