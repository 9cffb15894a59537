#include "copy/PictureConversion.h"

#include "copy/PictureFit.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"

#include <QImage>

namespace {

// The file name without its extension (the part from its last "." on).
QString baseOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

} // namespace

bool CopyImages(int Kind, const QString& FileName, const QString& Prefix, int SizeMode, int MaxDots,
                const QString& TargetDir, QSize& out, const QString& CurrentDir, const JpegSettings& jpeg)
{
    Picture picture;
    if (picture.load(CurrentDir + FileName) == LoadStatus::NotDecodable)
        return false;

    QImage converted = picture.image();
    out = picture.size();
    if (SizeMode == 1) {
        out = fitPicture(picture.size(), MaxDots);
        converted = picture.scaled(out);
    }

    const QString destination = TargetDir + Prefix + baseOf(FileName);
    if (Kind == ConvertJpeg)
        writeJpeg(destination + QStringLiteral(".jpg"), converted, jpeg.JpegQuality, jpeg.JpegProgressive);
    else if (Kind == ConvertBmp)
        writeBmp(destination + QStringLiteral(".bmp"), converted);
    return true;
}
