#include "imaging/BmpReader.h"

#include "imaging/PictureFileAccess.h"

#include <QFileDevice>
#include <QImageReader>

namespace {

// Qt refuses to allocate more than 256 MB for a picture by default; allow the
// largest picture the program decodes, as 32-bit pixels.
constexpr int kAllocationLimitMB = int(kMaxPicturePixels * 4 / (1024 * 1024));

void throwIfFileReadFailed(const QIODevice& device)
{
    if (const auto* file = qobject_cast<const QFileDevice*>(&device))
        throwIfReadFailed(*file);
}

} // namespace

DecodedPicture readBmp(QIODevice& device)
{
    QImageReader reader(&device, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kAllocationLimitMB);

    const QSize declared = reader.size();
    if (declared.isValid() && exceedsPixelLimit(declared.width(), declared.height())) {
        DecodedPicture result = DecodedPicture::notDecodable(
            QStringLiteral("the picture declares %1 x %2 pixels, more than the program decodes")
                .arg(declared.width())
                .arg(declared.height()));
        result.fullSize = declared;
        return result;
    }

    QImage image;
    if (!reader.read(&image)) {
        throwIfFileReadFailed(device);
        return DecodedPicture::notDecodable(reader.errorString());
    }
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
