/*
 * Loads one picture, scales it to 32 x 32 and writes it under the name a copy run's icon mode
 * would give it.
 */
#include "copy/IconMaking.h"

#include "copy/CopyModes.h"
#include "imaging/IcoWriter.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileErrors.h"

void CreateIcon(const QString& FileName, const QString& TargetDir, const QString& CurrentDir)
{
    Picture picture;
    if (picture.load(CurrentDir + FileName) == LoadStatus::NotDecodable)
        throw NotDecodableError(FileName);
    writeIco(TargetDir + destinationName(MakeIcons, FileName, QString()), picture.scaled(QSize(32, 32)));
}
