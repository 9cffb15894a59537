#include "app/TMain.h"
#include "browser/PlateTexts.h"
#include "imaging/Picture.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

namespace {

// From the last "." of the name to its end, dot included; empty without one.
QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

bool isPictureExtension(const QString& extension)
{
    const QString lower = extension.toLower();
    return lower == QLatin1String(".bmp") || lower == QLatin1String(".jpg") || lower == QLatin1String(".jpeg");
}

} // namespace

bool TMain::PicLoadFile(Picture& picture, const QString& FileName, QString& PixelSizeText)
{
    const QString extension = extensionOf(FileName);
    if (!isPictureExtension(extension))
        return false;

    // A prepared thumbnail is taken by existence alone: the first candidate
    // that is a file is loaded, even if a later one would decode.
    QString prepared;
    if (!ThumbDir.isEmpty()) {
        const QString base = FileName.left(FileName.size() - extension.size());
        const QString candidates[] = {
            ThumbPrefix + FileName,
            ThumbPrefix + base + QStringLiteral(".bmp"),
            ThumbPrefix + base + QStringLiteral(".jpg"),
            ThumbPrefix + base + QStringLiteral(".jpeg"),
        };
        for (const QString& candidate : candidates) {
            if (QFileInfo(ThumbDir + candidate).isFile()) {
                prepared = ThumbDir + candidate;
                break;
            }
        }
    }

    const QString path = prepared.isEmpty() ? CurrentDir + FileName : prepared;
    if (picture.load(path) == LoadStatus::NotDecodable) {
        Dialogs::Message box;
        box.owner = this;
        box.caption = applicationTitle();
        box.text = QStringLiteral("ファイル") + FileName + QStringLiteral("は展開できない形式でした。");
        box.icon = Dialogs::Icon::Error;
        dialogs().message(box);
        return false;
    }
    if (prepared.isEmpty())
        PixelSizeText = pixelSizeText(picture.size());
    return true;
}
