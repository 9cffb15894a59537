/*
 * Thin entry to the shared bitmap reading that fixes its pixel choice for thumbnails.
 */
#include "imaging/ReducedBmp.h"

#include "imaging/BmpRowReader.h"

DecodedPicture readBmpReduced(QIODevice& device, const std::function<QSize(QSize)>& reducedSize, QImage& scratch)
{
    return readBmpPixels(device, reducedSize, BmpPixels::Rgb, scratch);
}
