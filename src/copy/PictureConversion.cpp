/*
 * Turns one picture into a JPEG or bitmap copy, or only measures it, by decoding, optionally
 * fitting, then writing.
 */
#include "copy/PictureConversion.h"

#include "copy/CopyModes.h"
#include "copy/PictureFit.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"

#include <QImage>

bool CopyImages(int Kind, const QString& FileName, const QString& Prefix, int SizeMode, int MaxDots,
                const QString& TargetDir, QSize& out, const QString& CurrentDir, const JpegSettings& jpeg)
{
    // Must come before the load: decoding would lose the bitmap's stored pixel format.
    if (Kind == ConvertBmp && SizeMode != 1 && Picture::kindForFile(FileName) == Picture::Kind::Bitmap)
        return rewriteBmpAsStored(CurrentDir + FileName, TargetDir + destinationName(CopyBmp, FileName, Prefix), out);

    Picture picture;
    if (picture.load(CurrentDir + FileName) == LoadStatus::NotDecodable)
        return false;

    QImage converted = picture.image();
    out = picture.size();
    if (SizeMode == 1) {
        // With MaxDots 200, 480 x 640 becomes 150 x 200; smaller pictures grow.
        out = fitPicture(picture.size(), MaxDots);
        converted = picture.scaled(out);
    }

    // MeasureOnly matches neither branch, so nothing is written and only `out` reports the result.
    if (Kind == ConvertJpeg)
        writeJpeg(TargetDir + destinationName(CopyJpeg, FileName, Prefix), converted, jpeg.JpegQuality,
                  jpeg.JpegProgressive);
    else if (Kind == ConvertBmp)
        writeBmp(TargetDir + destinationName(CopyBmp, FileName, Prefix), converted);
    return true;
}
