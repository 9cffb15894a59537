#include "imaging/ReducedBmp.h"

#include "imaging/BmpReadWatch.h"
#include "imaging/NearestScale.h"

#include <QImageReader>

DecodedPicture readBmpReduced(QIODevice& device, const std::function<QSize(QSize)>& reducedSize, QImage& scratch)
{
    BmpReadWatch watch(device);
    QImageReader reader(&watch, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kBmpAllocationLimitMB);

    const QSize declared = reader.size();
    watch.throwIfReadFailed();
    if (declared.isValid() && exceedsPixelLimit(declared.width(), declared.height())) {
        DecodedPicture result = DecodedPicture::notDecodable(
            QStringLiteral("the picture declares %1 x %2 pixels, more than the program decodes")
                .arg(declared.width())
                .arg(declared.height()));
        result.fullSize = declared;
        return result;
    }

    // Qt's reader fills the picture it is given when the format and size
    // match, so the scratch picture is reused whenever it can be.  It is
    // cleared first: the part short pixel data leaves unfilled comes out black
    // (or palette colour 0), never what the previous bitmap left there.
    QImage fresh;
    QImage* image = &fresh;
    if (declared.isValid() && !declared.isEmpty() && reader.imageFormat() != QImage::Format_Invalid) {
        if (scratch.size() != declared || scratch.format() != reader.imageFormat()) {
            scratch = QImage();
            scratch = QImage(declared, reader.imageFormat());
            if (scratch.isNull())
                return DecodedPicture::notDecodable(QStringLiteral("not enough memory for the picture"));
        }
        scratch.fill(0);
        image = &scratch;
    }
    const bool read = reader.read(image);
    // Qt's reader takes a failed read for the end of short pixel data.
    watch.throwIfReadFailed();
    if (!read)
        return DecodedPicture::notDecodable(reader.errorString());
    if (image->isNull() || image->size().isEmpty())
        return DecodedPicture::notDecodable(QStringLiteral("the picture has no pixels"));

    DecodedPicture result;
    result.status = LoadStatus::Loaded;
    result.fullSize = image->size();
    const QSize target = reducedSize(result.fullSize);
    if (!target.isEmpty()) {
        result.image = scaleNearest(*image, target);
        if (!result.image.isNull() && result.image.format() != QImage::Format_RGB888)
            result.image.convertTo(QImage::Format_RGB888);
        if (result.image.isNull())
            return DecodedPicture::notDecodable(QStringLiteral("not enough memory for the picture"));
    }
    return result;
}
