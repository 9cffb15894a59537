// The bitmap loader as the grid (reduced into a scratch picture), the viewer
// (full size) and the own-size copy (as stored, then written and read back)
// use it.  Besides no crash, no leak and no undefined behaviour: the three
// give the same verdict, the grid's thumbnail is exactly the viewer's
// picture reduced, the stored pixels show exactly the viewer's picture, and
// the copy reads back to the same pixels.

#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/NearestScale.h"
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

// Copies are written and read back only for pictures up to this size, so
// the fuzzer keeps its pace.
constexpr qint64 kLargestCopied = qint64(1) << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const auto open = [&bytes](QBuffer& buffer) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
    };
    QBuffer wholeBuffer;
    open(wholeBuffer);
    const DecodedPicture whole = readBmp(wholeBuffer);
    check(whole, true);
    if (whole.status == LoadStatus::Loaded && whole.image.format() != QImage::Format_RGB888)
        std::abort();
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
        if (decoded.status != whole.status && !decoded.tooLarge && !whole.tooLarge)
            std::abort();
        if (decoded.status == LoadStatus::Loaded && !reduced.isEmpty() && decoded.image.size() != reduced)
            std::abort();
        if (decoded.status == LoadStatus::Loaded && whole.status == LoadStatus::Loaded && !reduced.isEmpty()
            && decoded.image != scaleNearest(whole.image, reduced))
            std::abort();
    }
    {
        QBuffer buffer;
        open(buffer);
        BmpLayout layout;
        const DecodedPicture stored = readBmpAsStored(buffer, layout);
        check(stored, true);
        if (stored.status != whole.status && !stored.tooLarge && !whole.tooLarge)
            std::abort();
        if (stored.status == LoadStatus::Loaded && whole.status == LoadStatus::Loaded
            && stored.image.convertToFormat(QImage::Format_RGB888) != whole.image)
            std::abort();
    }
    if (whole.status == LoadStatus::Loaded && qint64(whole.fullSize.width()) * whole.fullSize.height() <= kLargestCopied) {
        const QString source = writeFuzzFile(QStringLiteral("source.bmp"), data, size);
        const QString copy = fuzzFolder() + QStringLiteral("copy.bmp");
        QSize copied;
        if (!rewriteBmpAsStored(source, copy, copied) || copied != whole.fullSize)
            std::abort();
        QFile file(copy);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        const DecodedPicture back = readBmp(file);
        if (back.status != LoadStatus::Loaded || back.image != whole.image)
            std::abort();
    }
    return 0;
}
