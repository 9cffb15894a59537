#include "imaging/BmpReader.h"

#include "imaging/BmpRowReader.h"

namespace {

QSize fullSize(QSize size)
{
    return size;
}

} // namespace

DecodedPicture readBmp(QIODevice& device)
{
    // Run-length encoded rows are expanded here and let go with the picture.
    QImage expanded;
    return readBmpPixels(device, fullSize, BmpPixels::Rgb, expanded);
}

DecodedPicture readBmpAsStored(QIODevice& device, BmpLayout& layout)
{
    QImage expanded;
    return readBmpPixels(device, fullSize, BmpPixels::AsStored, expanded, &layout);
}
