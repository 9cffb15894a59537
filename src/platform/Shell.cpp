#include "platform/Shell.h"

#include "platform/FileManagerBus.h"
#include "platform/FolderHandlers.h"
#include "platform/FolderPath.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace {

class DesktopLauncher final : public Launcher {
public:
    bool openDocument(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
    // In the desktop's file manager, never in this program, even where it is
    // the desktop's choice for folders (no file manager installed, or an
    // older install that claimed them).
    bool openFolder(const QString& folder) override
    {
        return openWithFolderHandler(folder, QCoreApplication::applicationFilePath()) || showInFileManagerOnBus(folder);
    }
    bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

Launcher* installed = nullptr;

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

Launcher& launcher()
{
    static DesktopLauncher desktop;
    return installed ? *installed : desktop;
}

void setLauncher(Launcher* replacement)
{
    installed = replacement;
}

bool launch(const QString& path, const QStringList& arguments, const QString& workingFolder)
{
    const QFileInfo target(absoluteFileSystemPath(path, workingFolder));
    if (target.isDir())
        return launcher().openFolder(target.absoluteFilePath());
    if (isProgram(target))
        return launcher().startProgram(target.absoluteFilePath(), arguments, workingFolder);
    return launcher().openDocument(target.absoluteFilePath());
}
