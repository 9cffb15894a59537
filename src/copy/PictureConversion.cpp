#include "copy/PictureConversion.h"

#include "copy/CopyModes.h"
#include "copy/PictureFit.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileAccess.h"

#include <QFile>
#include <QImage>

namespace {

// A bitmap written again at its own size keeps its pixel format; the depths
// the writer has no form for (2 bits, or a header that does not say) become
// 24 bits.
bool rewriteBitmap(const QString& source, const QString& destination, QSize& out)
{
    QFile file(source);
    openForReading(file);
    int bits = 0;
    const DecodedPicture stored = readBmpAsStored(file, bits);
    if (stored.status != LoadStatus::Loaded)
        return false;
    out = stored.image.size();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 32)
        bits = 24;
    writeBmp(destination, stored.image, bits);
    return true;
}

} // namespace

bool CopyImages(int Kind, const QString& FileName, const QString& Prefix, int SizeMode, int MaxDots,
                const QString& TargetDir, QSize& out, const QString& CurrentDir, const JpegSettings& jpeg)
{
    if (Kind == ConvertBmp && SizeMode != 1 && Picture::kindForFile(FileName) == Picture::Kind::Bitmap)
        return rewriteBitmap(CurrentDir + FileName, TargetDir + destinationName(CopyBmp, FileName, Prefix), out);

    Picture picture;
    if (picture.load(CurrentDir + FileName) == LoadStatus::NotDecodable)
        return false;

    QImage converted = picture.image();
    out = picture.size();
    if (SizeMode == 1) {
        out = fitPicture(picture.size(), MaxDots);
        converted = picture.scaled(out);
    }

    if (Kind == ConvertJpeg)
        writeJpeg(TargetDir + destinationName(CopyJpeg, FileName, Prefix), converted, jpeg.JpegQuality,
                  jpeg.JpegProgressive);
    else if (Kind == ConvertBmp)
        writeBmp(TargetDir + destinationName(CopyBmp, FileName, Prefix), converted);
    return true;
}
