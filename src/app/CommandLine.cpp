/*
 * Turns the start-up arguments into a CommandLineRequest by checking them against what exists on
 * disk, opening and changing nothing. Both folder arguments pass through folderNamedBy and
 * existingFullFolder, so a folder that is not found leaves its field empty. Reading stops at the
 * first argument that is absent.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QFileInfo>

QString existingFullFolder(const QString& path, const QString& workingFolder)
{
    if (path.isEmpty())
        return {};
    const QString full = QDir::cleanPath(absoluteFileSystemPath(path, workingFolder));
    if (!QFileInfo(full).isDir())
        return {};
    return withTrailingSlash(full);
}

namespace {

bool namesSomething(const QString& path, const QString& workingFolder)
{
    return QFileInfo::exists(absoluteFileSystemPath(path, workingFolder));
}

// The folder an argument opens: the folder it names, else its folder part.
// (File managers and shells hand over folders without a trailing "/".)
QString folderNamedBy(const QString& argument, const QString& workingFolder)
{
    if (!argument.isEmpty() && !argument.endsWith(QLatin1Char('/'))) {
        const QString itself = existingFullFolder(argument, workingFolder);
        if (!itself.isEmpty())
            return itself;
    }
    return existingFullFolder(folderPartOf(argument), workingFolder);
}

} // namespace

CommandLineRequest interpretCommandLine(const QStringList& arguments, const QString& workingFolder)
{
    CommandLineRequest request;
    if (arguments.isEmpty())
        return request;

    request.currentDir = folderNamedBy(arguments[0], workingFolder);
    if (!arguments[0].isEmpty()) {
        const QFileInfo first(absoluteFileSystemPath(arguments[0], workingFolder));
        // For "/p/a.jpg", currentDir is "/p/" and the file's own folder matches it, so "a.jpg" is
        // kept; on a mismatch the name is dropped, as it would not be in the opened folder.
        if (first.isFile() && withTrailingSlash(first.absolutePath()) == request.currentDir)
            request.shownFile = first.fileName();
    }
    if (arguments.size() < 2)
        return request;

    const QString& second = arguments[1];
    // "/120" gives the size text "120" unless something of that name exists at the root.
    if (second.startsWith(QLatin1Char('/')) && !namesSomething(second, workingFolder)) {
        request.sizeText = second.mid(1);
        return request;
    }
    request.thumbDir = folderNamedBy(second, workingFolder);
    if (arguments.size() < 3)
        return request;

    request.thumbPrefix = arguments[2];
    if (arguments.size() < 4)
        return request;

    // "x120" becomes "120"; an empty argument still sets the field, to an empty text.
    request.sizeText = arguments[3].mid(1);
    return request;
}
