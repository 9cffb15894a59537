#include "imaging/BmpReader.h"

#include "imaging/BmpRowReader.h"

namespace {

QSize fullSize(QSize size)
{
    return size;
}

} // namespace

DecodedPicture readBmp(QIODevice& device, std::int64_t mostBytes)
{
    // Run-length encoded rows are expanded here and let go with the picture.
    QImage expanded;
    return readBmpPixels(device, fullSize, BmpPixels::Rgb, expanded, nullptr, mostBytes);
}

DecodedPicture readBmpAsStored(QIODevice& device, BmpLayout& layout)
{
    QImage expanded;
    return readBmpPixels(device, fullSize, BmpPixels::AsStored, expanded, &layout);
}
