#include "grid/ThumbnailLoad.h"

#include "grid/GridLayout.h"
#include "grid/PictureFileChoice.h"
#include "imaging/JpegDecoder.h"
#include "imaging/NearestScale.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileAccess.h"
#include "imaging/PictureFileErrors.h"
#include "imaging/PictureHeader.h"
#include "imaging/ReducedBmp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp stampFile(const QString& path)
{
    struct stat info {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = std::uint64_t(info.st_dev);
    stamp.inode = std::uint64_t(info.st_ino);
    stamp.size = std::int64_t(info.st_size);
    stamp.modifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changedNs = std::int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return stamp;
}

namespace {

// Files are opened and refused as Picture::load does, and decoded with the
// same decoders.
bool openPicture(QFile& file)
{
    openForReading(file);
    return file.size() > 0;
}

// A JPEG picture is decoded at the smallest eighth that still covers the
// picture area it is shown in: its size is read from its header first.
LoadStatus loadJpeg(const QString& path, int imageSize, ThumbnailPicture& result)
{
    QFile file(path);
    if (!openPicture(file))
        return LoadStatus::NotDecodable;
    DecodeOptions options = DecodeOptions::fullSize();
    const std::optional<QSize> declared = readPictureSize(file, Picture::Kind::Jpeg);
    if (declared && !declared->isEmpty())  // otherwise the decoder tells what is wrong
        options = DecodeOptions::covering(fittedPictureSize(*declared, imageSize));
    if (!file.seek(0))
        throw FileReadError(path, file.errorString());
    const DecodedPicture decoded = decodeJpeg(file, options);
    result.tooLarge = decoded.tooLarge;
    if (decoded.tooLarge)
        result.fullSize = decoded.fullSize;
    if (decoded.status == LoadStatus::Loaded) {
        result.fullSize = decoded.fullSize;
        result.reduced = scaleNearest(decoded.image, fittedPictureSize(result.fullSize, imageSize));
    }
    return decoded.status;
}

// The largest scratch picture a thread keeps for the next bitmap: a bitmap
// of 16 megapixels.  Memory for a larger one is given back at once.
constexpr qsizetype kKeptScratchBytes = qsizetype(64) << 20;

// A bitmap is read into the thread's scratch picture and reduced from there.
LoadStatus loadBitmap(const QString& path, int imageSize, QImage& scratch, ThumbnailPicture& result)
{
    QFile file(path);
    if (!openPicture(file))
        return LoadStatus::NotDecodable;
    DecodedPicture decoded = readBmpReduced(
        file, [imageSize](QSize full) { return fittedPictureSize(full, imageSize); }, scratch);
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

} // namespace

ThumbnailPicture loadThumbnail(const ThumbnailRequest& request, ThumbnailScratch& scratch)
{
    ThumbnailPicture result;
    result.request = request;
    try {
        const std::optional<PictureFileChoice> file =
            choosePictureFile(request.fileName, request.currentDir, request.thumbDir, request.thumbPrefix);
        if (!file)
            return result;
        result.path = file->path;
        result.prepared = file->prepared;
        result.before = stampFile(result.path);
        result.status = Picture::kindForFile(result.path) == Picture::Kind::Jpeg
            ? loadJpeg(result.path, request.imageSize, result)
            : loadBitmap(result.path, request.imageSize, scratch.bitmap, result);
    } catch (...) {
        result.error = std::current_exception();
        result.status = LoadStatus::NotDecodable;
        result.fullSize = QSize();
        result.reduced = QImage();
    }
    result.after = stampFile(result.path);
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
