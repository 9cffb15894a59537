/*
 * Finds a file's icon through its MIME type and the icon theme. The theme is searched once per
 * type; later files of that type get their icon from a map that lives on between calls.
 */
#include "platform/FileIcons.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

QIcon associatedIcon(const QString& path)
{
    static QMimeDatabase mimeTypes;
    static QHash<QString, QIcon> byType;

    const QFileInfo info(path);
    // Looking into the content of anything but a regular file could block.
    const QMimeDatabase::MatchMode mode = info.isFile() ? QMimeDatabase::MatchDefault
                                                        : QMimeDatabase::MatchExtension;
    const QMimeType type = mimeTypes.mimeTypeForFile(info, mode);
    const auto known = byType.constFind(type.name());
    if (known != byType.constEnd())
        return *known;

    // From the most specific name to the most general. The result is kept even when still null, so
    // the theme is not searched again for this type.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("application-octet-stream"));
    byType.insert(type.name(), icon);
    return icon;
}
