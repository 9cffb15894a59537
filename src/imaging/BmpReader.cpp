#include "imaging/BmpReader.h"

#include "imaging/BmpReadWatch.h"

#include <QImageReader>

DecodedPicture readBmp(QIODevice& device)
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
    // match.  Cleared beforehand, the part short pixel data leaves unfilled
    // comes out black (or palette colour 0) instead of left-over memory.
    QImage image;
    if (declared.isValid() && !declared.isEmpty() && reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(declared, reader.imageFormat());
        if (image.isNull())
            return DecodedPicture::notDecodable(QStringLiteral("not enough memory for the picture"));
        image.fill(0);
    }
    const bool read = reader.read(&image);
    // Qt's reader takes a failed read for the end of short pixel data.
    watch.throwIfReadFailed();
    if (!read)
        return DecodedPicture::notDecodable(reader.errorString());
    if (image.isNull() || image.size().isEmpty())
        return DecodedPicture::notDecodable(QStringLiteral("the picture has no pixels"));

    if (image.format() != QImage::Format_RGB888)
        image.convertTo(QImage::Format_RGB888);
    if (image.isNull())
        return DecodedPicture::notDecodable(QStringLiteral("not enough memory for the picture"));

    DecodedPicture result;
    result.status = LoadStatus::Loaded;
    result.fullSize = image.size();
    result.image = std::move(image);
    return result;
}
