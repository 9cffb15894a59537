#include "imaging/BmpReader.h"

#include "imaging/MemoryBudget.h"
#include "imaging/ReadFailureWatch.h"

#include <QImageReader>

#include <algorithm>
#include <climits>
#include <cstdlib>

DecodedPicture readBmpPixels(QIODevice& device, QImage& pixels)
{
    ReadFailureWatch watch(device);
    QImageReader reader(&watch, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kBmpAllocationLimitMB);

    const QSize declared = reader.size();
    watch.throwIfReadFailed();
    // A bitmap stored top down declares a negative height (and Qt gives it
    // as declared); the picture it makes is just as large.  A header Qt
    // cannot read gives no size at all (-1 x -1).
    const bool sizeKnown = declared.width() > 0 && declared.height() != 0;
    const std::int64_t width = sizeKnown ? std::int64_t(declared.width()) : 0;
    const std::int64_t height = sizeKnown ? std::abs(std::int64_t(declared.height())) : 0;
    const QSize extent(int(std::min<std::int64_t>(width, INT_MAX)), int(std::min<std::int64_t>(height, INT_MAX)));
    const auto refuse = [&extent](const QString& why) {
        DecodedPicture result = DecodedPicture::notDecodable(why);
        result.fullSize = extent;
        return result;
    };
    if (exceedsPixelLimit(width, height))
        return refuse(QStringLiteral("the picture declares %1 x %2 pixels, more than the program decodes")
                          .arg(width)
                          .arg(height));
    const std::int64_t fileBytes = device.size();
    if (declaresMoreThanFileHolds(width, height, fileBytes))
        return refuse(declaresMoreThanFileHoldsText(width, height, fileBytes));
    // The reader's pixels (at most 4 bytes each) and the program's 3-byte
    // copy of them.
    const std::int64_t needed = width * height * 7;
    PictureMemoryReservation reservation;
    if (width * height > kPixelsAnyFileMayDeclare) {
        if (needed > pictureMemoryBudget())
            return DecodedPicture::tooLargeFor(extent, needed);
        reservation.hold(needed);
    }

    // Qt's reader fills the picture it is given when the format and size
    // match, so a picture of the right shape is reused.  It is cleared first:
    // the part short pixel data leaves unfilled comes out black (or palette
    // colour 0), never left-over memory.
    if (!extent.isEmpty() && reader.imageFormat() != QImage::Format_Invalid) {
        if (pixels.size() != extent || pixels.format() != reader.imageFormat()) {
            pixels = QImage();
            pixels = QImage(extent, reader.imageFormat());
            if (pixels.isNull())
                return DecodedPicture::tooLargeFor(extent, needed);
        }
        pixels.fill(0);
    }
    const bool read = reader.read(&pixels);
    // Qt's reader takes a failed read for the end of short pixel data.
    watch.throwIfReadFailed();
    if (!read)
        return DecodedPicture::notDecodable(reader.errorString());
    if (pixels.isNull() || pixels.size().isEmpty())
        return DecodedPicture::notDecodable(QStringLiteral("the picture has no pixels"));

    DecodedPicture result;
    result.status = LoadStatus::Loaded;
    result.fullSize = pixels.size();
    return result;
}

DecodedPicture readBmp(QIODevice& device)
{
    QImage image;
    DecodedPicture result = readBmpPixels(device, image);
    if (result.status != LoadStatus::Loaded)
        return result;
    if (image.format() != QImage::Format_RGB888)
        image.convertTo(QImage::Format_RGB888);
    if (image.isNull())
        return DecodedPicture::tooLargeFor(result.fullSize,
                                           std::int64_t(result.fullSize.width()) * result.fullSize.height() * 3);
    result.image = std::move(image);
    return result;
}

DecodedPicture readBmpAsStored(QIODevice& device, int& bitsPerPixel)
{
    // The bit count follows the header's size: at byte 24 of the file in the
    // 12-byte OS/2 header, at byte 28 in every later one.
    const QByteArray start = device.peek(30);
    bitsPerPixel = 0;
    if (start.size() >= 30) {
        const auto byte = [&start](int at) { return uint(uchar(start[at])); };
        const uint headerSize = byte(14) | byte(15) << 8 | byte(16) << 16 | byte(17) << 24;
        const int at = headerSize == 12 ? 24 : 28;
        bitsPerPixel = int(byte(at) | byte(at + 1) << 8);
    }
    QImage image;
    DecodedPicture result = readBmpPixels(device, image);
    if (result.status == LoadStatus::Loaded)
        result.image = std::move(image);
    return result;
}
