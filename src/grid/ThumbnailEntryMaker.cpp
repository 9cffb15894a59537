#include "grid/ThumbnailEntryMaker.h"

#include "imaging/JpegDecoder.h"
#include "imaging/PictureFileAccess.h"
#include "imaging/ReducedBmp.h"

#include <QFile>

qsizetype EntryCandidate::entryBytes() const
{
    if (!flavour)
        return 0;
    const QSize size = entrySize(fullSize, *flavour);
    return qsizetype(size.width() * 3 + 3) / 4 * 4 * size.height();
}

namespace {

// The picture decoded at least as large as `wanted`, or a null image.
QImage decodeCovering(const EntryCandidate& candidate, QSize wanted)
{
    QFile file(candidate.path);
    openForReading(file);
    if (!file.isOpen())
        return QImage();
    const auto size = [wanted](QSize) { return wanted; };
    DecodedPicture decoded;
    if (candidate.kind == Picture::Kind::Jpeg) {
        decoded = decodeJpeg(file, DecodeOptions::coveringFor(size));
    } else {
        QImage scratch;
        decoded = readBmpReduced(file, size, scratch);
    }
    if (decoded.status != LoadStatus::Loaded || decoded.fullSize != candidate.fullSize)
        return QImage();
    return std::move(decoded.image);
}

} // namespace

bool makeThumbnailEntry(const EntryCandidate& candidate, const std::function<bool()>& stopped)
{
    try {
        // The cache keeps no thumbnails of its own files.
        if (stopped() || !(stampFile(candidate.path) == candidate.stamp) || isInsideThumbnailFolder(candidate.path))
            return false;
        if (!candidate.flavour)
            return writeFailureEntry(candidate.key, stopped);
        // Another program may have made it since the build looked.
        if (!readThumbnailEntry(candidate.key, *candidate.flavour).isNull())
            return true;
        const QSize size = entrySize(candidate.fullSize, *candidate.flavour);
        QImage pixels = decodeCovering(candidate, size);
        // Read from the file the build read, unchanged meanwhile.
        if (pixels.isNull() || pixels.width() < size.width() || pixels.height() < size.height() || stopped() ||
            !(stampFile(candidate.path) == candidate.stamp))
            return false;
        // Transparency is dropped as the grid drops it, by the conversion to
        // RGB, before smoothing could blend it into the colours.
        if (pixels.hasAlphaChannel())
            pixels = pixels.convertToFormat(QImage::Format_RGB888);
        if (pixels.size() != size)
            pixels = pixels.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (pixels.format() != QImage::Format_RGB888)
            pixels.convertTo(QImage::Format_RGB888);
        return writeThumbnailEntry(candidate.key, *candidate.flavour, pixels, candidate.fullSize, stopped);
    } catch (...) {
        return false;  // the cache is only a cache: this picture is thumbnailed again next time
    }
}
