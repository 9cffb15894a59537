// The JPEG loader as the grid (a scaled decode after a header read) and the
// viewer (a full-size decode) use it.

#include "imaging/JpegDecoder.h"
#include "imaging/PictureHeader.h"

#include "FuzzInput.h"

#include <QBuffer>

#include <cstdlib>

namespace {

void check(const DecodedPicture& decoded)
{
    // A decoded picture is whole and in the program's format; a refused one
    // carries no pixels and says why.
    if (decoded.status == LoadStatus::Loaded) {
        if (decoded.image.isNull() || decoded.image.format() != QImage::Format_RGB888
            || decoded.image.width() > decoded.fullSize.width() || decoded.image.height() > decoded.fullSize.height())
            std::abort();
    } else if (!decoded.image.isNull() || decoded.problem.isEmpty()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(fuzzBytes(data, size));
    buffer.open(QIODevice::ReadOnly);

    const std::optional<QSize> declared = readPictureSize(buffer, Picture::Kind::Jpeg);
    buffer.seek(0);
    check(decodeJpeg(buffer, DecodeOptions::covering(declared && !declared->isEmpty() ? QSize(96, 72) : QSize())));
    buffer.seek(0);
    check(decodeJpeg(buffer, DecodeOptions::fullSize()));
    return 0;
}
