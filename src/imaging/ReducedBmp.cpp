#include "imaging/ReducedBmp.h"

#include "imaging/BmpReader.h"
#include "imaging/BmpRowReader.h"
#include "imaging/NearestScale.h"

DecodedPicture readBmpReduced(QIODevice& device, const std::function<QSize(QSize)>& reducedSize, QImage& scratch)
{
    // Uncompressed bitmaps: only the kept rows are read.
    if (std::optional<DecodedPicture> fromRows = readBmpRowsReduced(device, reducedSize))
        return std::move(*fromRows);
    DecodedPicture result = readBmpPixels(device, scratch);
    if (result.status != LoadStatus::Loaded)
        return result;
    const QSize target = reducedSize(result.fullSize);
    if (!target.isEmpty()) {
        result.image = scaleNearest(scratch, target);
        if (!result.image.isNull() && result.image.format() != QImage::Format_RGB888)
            result.image.convertTo(QImage::Format_RGB888);
        if (result.image.isNull())
            return DecodedPicture::tooLargeFor(result.fullSize, std::int64_t(target.width()) * target.height() * 3);
    }
    return result;
}
