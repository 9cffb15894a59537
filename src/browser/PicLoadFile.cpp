#include "app/TMain.h"
#include "grid/PictureFileChoice.h"
#include "grid/PlateTexts.h"
#include "imaging/Picture.h"

bool TMain::PicLoadFile(Picture& picture, const QString& FileName, QString& PixelSizeText)
{
    const std::optional<PictureFileChoice> file = choosePictureFile(FileName, folder.CurrentDir, folder.ThumbDir, folder.ThumbPrefix);
    if (!file)
        return false;
    if (picture.load(file->path) == LoadStatus::NotDecodable) {
        reportNotDecodable(this, FileName);
        return false;
    }
    if (!file->prepared)
        PixelSizeText = pixelSizeText(picture.size());
    return true;
}
