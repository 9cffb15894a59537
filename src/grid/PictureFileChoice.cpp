/*
 * Decides which file stands for a listed picture and shows the error box when one cannot be
 * decoded. The extension is tested first, so a name that is no picture costs no file access.
 * Prepared thumbnails are then tried in a fixed order before falling back to the picture itself.
 */
#include "grid/PictureFileChoice.h"

#include "imaging/Picture.h"
#include "imaging/PictureFileErrors.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

QString extensionOf(const QString& fileName)
{
    // Only the last dot counts: "a.b.jpg" gives ".jpg", and a name that is just ".jpg" is all
    // extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

namespace {

bool isPictureExtension(const QString& extension)
{
    const QString lower = extension.toLower();
    return lower == QLatin1String(".bmp") || lower == QLatin1String(".jpg") || lower == QLatin1String(".jpeg");
}

} // namespace

bool isPictureFileName(const QString& fileName)
{
    return isPictureExtension(extensionOf(fileName));
}

std::optional<PictureFileChoice> choosePictureFile(const QString& fileName, const QString& currentDir,
                                                   const QString& thumbDir, const QString& thumbPrefix)
{
    const QString extension = extensionOf(fileName);
    if (!isPictureExtension(extension))
        return std::nullopt;

    // A prepared thumbnail is taken by existence alone: the first candidate
    // that is a file is loaded, even if a later one would decode.
    if (!thumbDir.isEmpty()) {
        const QString base = fileName.left(fileName.size() - extension.size());
        // For "a.JPG" the exact name is tried first, then "a" with each lower-case extension, so a
        // thumbnail may have another format than its picture. The folder is joined on without a
        // separator and must end in "/".
        const QString candidates[] = {
            thumbPrefix + fileName,
            thumbPrefix + base + QStringLiteral(".bmp"),
            thumbPrefix + base + QStringLiteral(".jpg"),
            thumbPrefix + base + QStringLiteral(".jpeg"),
        };
        for (const QString& candidate : candidates) {
            if (QFileInfo(thumbDir + candidate).isFile())
                return PictureFileChoice{thumbDir + candidate, true};
        }
    }
    // Returned without a check that the file exists, so the caller must cope with one that has
    // gone.
    return PictureFileChoice{currentDir + fileName, false};
}

void reportNotDecodable(QWidget* owner, const QString& fileName)
{
    dialogs().errorBox(owner, notDecodableText(fileName));
}

void reportNotDecodable(QWidget* owner, const QString& fileName, const Picture& refused)
{
    dialogs().errorBox(owner, refused.refusalText(fileName));
}
