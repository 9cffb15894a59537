/*
 * Decides which folder holds the settings and builds the file paths from it. settingsFolder
 * gathers the environment, the program's folder and the config location; settingsFolderFor then
 * picks among them, probing the disk only to judge the program's folder. The choice is not cached,
 * so each path request makes it again. Naming a path creates nothing: a writer calls
 * ensureFolderOf first.
 */
#include "platform/SettingsLocation.h"

#include "platform/FolderPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {


// The added slash compares whole folder names: /usr/bin is under /usr, /usrlocal is not.
bool isUnder(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// A program installed here is shared by every user, so its settings belong in
// the user's config folder even when it runs as root.
bool isSystemFolder(const QString& folder)
{
    static const QStringList roots{QStringLiteral("/usr"), QStringLiteral("/bin"),
                                   QStringLiteral("/sbin"), QStringLiteral("/lib"),
                                   QStringLiteral("/lib64"), QStringLiteral("/opt")};
    // Cleaned before comparing, so /usr/../home/x is judged as /home/x. Symbolic links are not
    // resolved.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (const QString& root : roots) {
        if (isUnder(path, root))
            return true;
    }
    return false;
}

bool isPortableFolder(const QString& folder)
{
    if (folder.isEmpty() || isSystemFolder(folder))
        return false;
    // An ini file already there is enough, even where the folder cannot be written.
    return QFileInfo::exists(withTrailingSlash(folder) + QStringLiteral("Pixvoran.ini"))
        || QFileInfo(folder).isWritable();
}

} // namespace

QString settingsFolderFor(const SettingsLocationInputs& inputs)
{
    if (!inputs.configDirVariable.isEmpty())
        return withTrailingSlash(inputs.configDirVariable);
    if (isPortableFolder(inputs.programFolder))
        return withTrailingSlash(inputs.programFolder);
    const QString configHome = inputs.xdgConfigHome.isEmpty()
        ? QDir::homePath() + QStringLiteral("/.config")
        : inputs.xdgConfigHome;
    return withTrailingSlash(configHome) + QStringLiteral("zelvora/");
}

QString settingsFolder()
{
    SettingsLocationInputs inputs;
    inputs.configDirVariable = qEnvironmentVariable("ZELVORA_CONFIG_DIR");
    // applicationDirPath needs the application object; without one the program's folder stays
    // empty and is passed over.
    if (QCoreApplication::instance())
        inputs.programFolder = QCoreApplication::applicationDirPath();
    inputs.xdgConfigHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return settingsFolderFor(inputs);
}

QString iniFilePath()
{
    return settingsFolder() + QStringLiteral("Pixvoran.ini");
}

QString bookmarkFilePath()
{
    return settingsFolder() + QStringLiteral("BookMark.dat");
}

bool ensureFolderOf(const QString& filePath)
{
    // Also true when the folder already exists.
    return QDir().mkpath(QFileInfo(filePath).absolutePath());
}
