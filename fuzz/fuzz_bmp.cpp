// The bitmap loader as the grid (reduced into a scratch picture), the viewer
// (full size) and the own-size copy (as stored) use it.

#include "imaging/BmpReader.h"
#include "imaging/ReducedBmp.h"

#include "FuzzInput.h"

#include <QBuffer>

#include <cstdlib>

namespace {

void check(const DecodedPicture& decoded, bool pixelsExpected)
{
    if (decoded.status == LoadStatus::Loaded) {
        if (decoded.fullSize.isEmpty() || (pixelsExpected && decoded.image.isNull()))
            std::abort();
    } else if (!decoded.image.isNull() || decoded.problem.isEmpty()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const auto open = [&bytes](QBuffer& buffer) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
    };
    {
        QBuffer buffer;
        open(buffer);
        const DecodedPicture decoded = readBmp(buffer);
        check(decoded, true);
        if (decoded.status == LoadStatus::Loaded && decoded.image.format() != QImage::Format_RGB888)
            std::abort();
    }
    {
        QBuffer buffer;
        open(buffer);
        QImage scratch;
        // A very wide or tall bitmap reduces to no rows or columns, and
        // then to no pixels, as the grid's fitting gives it.
        QSize reduced;
        const DecodedPicture decoded = readBmpReduced(
            buffer,
            [&reduced](QSize full) { return reduced = full.scaled(96, 72, Qt::KeepAspectRatio); },
            scratch);
        check(decoded, !reduced.isEmpty());
        if (decoded.status == LoadStatus::Loaded && !reduced.isEmpty() && decoded.image.size() != reduced)
            std::abort();
    }
    {
        QBuffer buffer;
        open(buffer);
        BmpLayout layout;
        check(readBmpAsStored(buffer, layout), true);
    }
    return 0;
}
