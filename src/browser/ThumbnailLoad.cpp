/*
 * Turns a request for one thumbnail into a reduced picture, and later tells whether that result
 * still holds. loadThumbnail chooses a file, stamps it, decodes and scales it, then stamps it
 * again; isStillCurrent repeats the choice and compares stamps. Nothing is kept between calls:
 * what the check needs travels in the ThumbnailPicture.
 */
#include "browser/ThumbnailLoad.h"

#include "browser/GridLayout.h"
#include "browser/PictureFileChoice.h"
#include "imaging/Picture.h"
#include "imaging/PictureHeader.h"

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
    // Seconds and nanoseconds become one count, 2 s and 5 ns giving 2000000005, so two changes
    // within the same second can still differ.
    stamp.modifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changedNs = std::int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return stamp;
}

namespace {

// A JPEG picture is decoded at the smallest eighth that still covers the
// picture area it is shown in; its size comes from its header first.  Other
// pictures are read at full size.
DecodeOptions thumbnailDecoding(const QString& path, int imageSize)
{
    if (Picture::kindForFile(path) != Picture::Kind::Jpeg)
        return DecodeOptions::fullSize();
    const std::optional<QSize> declared = readPictureSize(path);
    if (!declared || declared->isEmpty())
        return DecodeOptions::fullSize();  // the decoder tells what is wrong
    return DecodeOptions::covering(fittedPictureSize(*declared, imageSize));
}

} // namespace

ThumbnailPicture loadThumbnail(const ThumbnailRequest& request)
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
        // Stamped before decoding starts: a file rewritten during the load then gets a different
        // stamp afterwards, and isStillCurrent turns the result down.
        result.before = stampFile(result.path);

        Picture picture;
        result.status = picture.load(result.path, thumbnailDecoding(result.path, request.imageSize));
        if (result.status == LoadStatus::Loaded) {
            result.fullSize = picture.size();
            result.reduced = picture.scaled(fittedPictureSize(result.fullSize, request.imageSize));
        }
    } catch (...) {
        // The exception travels in the result instead of leaving the function, and the second
        // stamp is still taken.
        result.error = std::current_exception();
        result.status = LoadStatus::NotDecodable;
        result.reduced = QImage();
    }
    result.after = stampFile(result.path);
    return result;
}

bool isStillCurrent(const ThumbnailPicture& picture, const ThumbnailRequest& request)
{
    if (!(picture.request == request) || !(picture.before == picture.after))
        return false;
    const std::optional<PictureFileChoice> file =
        choosePictureFile(request.fileName, request.currentDir, request.thumbDir, request.thumbPrefix);
    // With no file to choose now, only a result that found none either, and so has an empty path,
    // is current.
    if (!file)
        return picture.path.isEmpty();
    return file->path == picture.path && stampFile(picture.path) == picture.after;
}
