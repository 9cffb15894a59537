/*
 * Turns a file name into the original picture or its prepared thumbnail, loads that, and reports
 * pixel dimensions for originals only.
 */
#include "browser/ThumbnailBrowser.h"

#include "browser/BrowserWindow.h"
#include "grid/FolderSource.h"
#include "grid/PictureFileChoice.h"
#include "grid/PlateTexts.h"
#include "imaging/Picture.h"

#include <QWidget>

bool ThumbnailBrowser::PicLoadFile(Picture& picture, const QString& FileName, QString& PixelSizeText)
{
    const std::optional<PictureFileChoice> file = choosePictureFile(FileName, folder.CurrentDir, folder.ThumbDir, folder.ThumbPrefix);
    if (!file)
        return false;
    if (picture.load(file->path) == LoadStatus::NotDecodable) {
        reportNotDecodable(&window_.widget(), FileName, picture);
        return false;
    }
    // For a prepared thumbnail the caller's text stays untouched, since picture.size() would give
    // the thumbnail's dimensions.
    if (!file->prepared)
        PixelSizeText = pixelSizeText(picture.size());
    return true;
}
