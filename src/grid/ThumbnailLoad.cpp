#include "grid/ThumbnailLoad.h"

#include "grid/GridLayout.h"
#include "grid/PictureFileChoice.h"
#include "grid/SharedThumbnailCache.h"
#include "imaging/JpegDecoder.h"
#include "imaging/NearestScale.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileAccess.h"
#include "imaging/PictureHeader.h"
#include "imaging/ReducedBmp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Files are opened and refused as Picture::load does (an empty one is no
// picture), and decoded with the same decoders.  `fileBytes` is the size the
// file had a moment ago (a file that changes meanwhile is loaded again).
bool openPicture(QFile& file, std::int64_t fileBytes)
{
    openForReading(file);
    return fileBytes > 0;
}

// A JPEG picture is decoded at the smallest eighth that still covers the
// picture area it is shown in, worked out from the size its header declares.
// `decodedPixels`, when given, receives the pixels as decoded (for the
// shared cache).
LoadStatus loadJpeg(const QString& path, int imageSize, ThumbnailPicture& result, QImage* decodedPixels)
{
    QFile file(path);
    if (!openPicture(file, result.before.size))
        return LoadStatus::NotDecodable;
    const DecodeOptions options =
        DecodeOptions::coveringFor([imageSize](QSize full) { return fittedPictureSize(full, imageSize); });
    const DecodedPicture decoded = decodeJpeg(file, options);
    result.tooLarge = decoded.tooLarge;
    if (decoded.tooLarge)
        result.fullSize = decoded.fullSize;
    if (decoded.status == LoadStatus::Loaded) {
        result.fullSize = decoded.fullSize;
        result.reduced = scaleNearest(decoded.image, fittedPictureSize(result.fullSize, imageSize));
        if (decodedPixels)
            *decodedPixels = decoded.image;
    }
    return decoded.status;
}

// The largest scratch picture a thread keeps for the next bitmap: a bitmap
// of 16 megapixels.  Memory for a larger one is given back at once.
constexpr qsizetype kKeptScratchBytes = qsizetype(64) << 20;

// A bitmap is read by rows, or whole into the thread's scratch picture, and
// reduced.  `decodedPixels`, when given, shares the reduced picture: only
// that exists for a bitmap read by rows.
LoadStatus loadBitmap(const QString& path, int imageSize, QImage& scratch, ThumbnailPicture& result,
                      QImage* decodedPixels)
{
    QFile file(path);
    if (!openPicture(file, result.before.size))
        return LoadStatus::NotDecodable;
    DecodedPicture decoded = readBmpReduced(
        file, [imageSize](QSize full) { return fittedPictureSize(full, imageSize); }, scratch);
    if (decodedPixels && decoded.status == LoadStatus::Loaded)
        *decodedPixels = decoded.image;
    if (scratch.sizeInBytes() > kKeptScratchBytes)
        scratch = QImage();
    result.tooLarge = decoded.tooLarge;
    if (decoded.tooLarge)
        result.fullSize = decoded.fullSize;
    if (decoded.status == LoadStatus::Loaded) {
        result.fullSize = decoded.fullSize;
        result.reduced = std::move(decoded.image);
    }
    return decoded.status;
}

// The cell picture made from a valid entry of the shared cache: the
// picture's size is read from its own header (the plate shows the picture's
// size, never the entry's), and the entry is reduced to exactly the size a
// decoded picture would be.  False, with nothing set, when there is no
// entry that serves; the picture is then decoded.  A size the decoders
// refuse is left to them, so the cache never makes a picture decodable
// that is not.
bool loadFromCache(const QString& path, Picture::Kind kind, const ThumbnailKey& key, int imageSize,
                   ThumbnailPicture& result)
{
    if (!mayHaveThumbnailEntry(key))
        return false;
    QFile file(path);
    if (!openPicture(file, result.before.size))
        return false;
    const std::optional<QSize> declared = readPictureSize(file, kind);
    if (!declared || declared->isEmpty())
        return false;
    if (declaresMoreThanFileHolds(declared->width(), declared->height(), result.before.size))
        return false;
    if (kind != Picture::Kind::Jpeg && exceedsPixelLimit(declared->width(), declared->height()))
        return false;
    const QSize fitted = fittedPictureSize(*declared, imageSize);
    const QImage entry = findThumbnailEntry(key, *declared, fitted);
    if (entry.isNull())
        return false;
    QImage reduced = scaleNearest(entry, fitted);
    if (reduced.isNull())
        return false;
    result.fullSize = *declared;
    result.reduced = std::move(reduced);
    return true;
}

// The cache's MTime counts whole seconds: a file written again within the
// second its entry was made would keep a matching entry of its old content.
// A file is thumbnailed into the cache only once it has been left alone
// for two seconds (one for the whole second, one for clocks of file servers
// running a little ahead); until then it is simply decoded every time.
constexpr std::int64_t kSettledNs = 2'000'000'000;

bool isSettled(const FileStamp& stamp)
{
    const std::int64_t nowNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    return nowNs - stamp.modifiedNs >= kSettledNs;
}

// Whether what was just decoded from the unchanged file at `path` may go
// into the cache.
bool mayStore(const ThumbnailPicture& result, const QString& path)
{
    return !result.error && result.before.exists && result.before == result.after && isSettled(result.after) &&
        !isInsideThumbnailFolder(path);
}

std::int64_t wholeSeconds(std::int64_t ns)
{
    return ns >= 0 ? ns / 1'000'000'000 : -((-ns + 999'999'999) / 1'000'000'000);
}

} // namespace

ThumbnailPicture loadThumbnail(const ThumbnailRequest& request, ThumbnailScratch& scratch)
{
    ThumbnailPicture result;
    result.request = request;
    std::optional<ThumbnailKey> key;  // set when the shared cache applies
    QString absolutePath;
    bool decoded = false;
    QImage decodedPixels;
    try {
        const std::optional<PictureFileChoice> file =
            choosePictureFile(request.fileName, request.currentDir, request.thumbDir, request.thumbPrefix);
        if (!file)
            return result;
        result.path = file->path;
        result.prepared = file->prepared;
        result.before = stampFile(result.path);
        // Only picture names come here: what is not a JPEG file is read as a bitmap.
        const Picture::Kind kind =
            Picture::kindForFile(result.path) == Picture::Kind::Jpeg ? Picture::Kind::Jpeg : Picture::Kind::Bitmap;
        if (request.sharedCache && !result.prepared && result.before.exists) {
            absolutePath = QDir::cleanPath(QFileInfo(result.path).absoluteFilePath());
            key = thumbnailKey(absolutePath, wholeSeconds(result.before.modifiedNs), result.before.size);
        }
        if (key && loadFromCache(result.path, kind, *key, request.imageSize, result)) {
            result.status = LoadStatus::Loaded;
        } else if (key && hasFailureEntry(*key)) {
            result.status = LoadStatus::NotDecodable;  // as decoding it found when the entry was made
        } else {
            decoded = true;
            QImage* keep = key ? &decodedPixels : nullptr;
            result.status = kind == Picture::Kind::Jpeg
                ? loadJpeg(result.path, request.imageSize, result, keep)
                : loadBitmap(result.path, request.imageSize, scratch.bitmap, result, keep);
        }
    } catch (...) {
        result.error = std::current_exception();
        result.status = LoadStatus::NotDecodable;
        result.fullSize = QSize();
        result.reduced = QImage();
    }
    result.after = stampFile(result.path);
    if (key && decoded && mayStore(result, absolutePath)) {
        // From the pixels decoded for the cell, never from a decode of its own.
        if (result.status == LoadStatus::Loaded)
            storeThumbnailEntry(*key, decodedPixels, result.fullSize);
        else if (!result.tooLarge)  // lack of memory passes; the picture may decode later
            writeFailureEntry(*key);
    }
    return result;
}

ThumbnailPicture loadThumbnail(const ThumbnailRequest& request)
{
    ThumbnailScratch scratch;
    return loadThumbnail(request, scratch);
}

bool isStillCurrent(const ThumbnailPicture& picture, const ThumbnailRequest& request)
{
    if (!(picture.request == request) || !(picture.before == picture.after))
        return false;
    const std::optional<PictureFileChoice> file =
        choosePictureFile(request.fileName, request.currentDir, request.thumbDir, request.thumbPrefix);
    if (!file)
        return picture.path.isEmpty();
    return file->path == picture.path && stampFile(picture.path) == picture.after;
}
