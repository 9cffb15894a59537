/*
 * Loads a picture file by its extension and holds the outcome. Picture::load empties the holder,
 * picks the kind, opens the file and passes it to decodeJpeg or readBmp, then takes over the
 * result. kind_ is set only after a successful decode, so a refused load leaves isEmpty() true
 * while problem_ and warnings_ still describe what happened. Scaling and drawing pass the held
 * pixels on to the nearest-neighbour functions.
 */
#include "imaging/Picture.h"

#include "imaging/BmpReader.h"
#include "imaging/JpegDecoder.h"
#include "imaging/NearestScale.h"
#include "imaging/PictureFileAccess.h"
#include "imaging/PictureFileErrors.h"

#include <QFile>

std::optional<Picture::Kind> Picture::kindForFile(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder, as in "a.jpg/b".
    if (dot < 0 || dot < slash)
        return std::nullopt;
    const QString extension = path.mid(dot).toLower();
    if (extension == QLatin1String(".bmp"))
        return Kind::Bitmap;
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg"))
        return Kind::Jpeg;
    return std::nullopt;
}

LoadStatus Picture::load(const QString& path, const DecodeOptions& options)
{
    clear();
    const std::optional<Kind> kind = kindForFile(path);
    if (!kind) {
        problem_ = QStringLiteral("the file's extension names no picture kind");
        return LoadStatus::NotDecodable;
    }

    // Checked before opening, so a cancelled load does not touch the file.
    if (options.cancelled()) {
        problem_ = DecodedPicture::cancelledDecode().problem;
        return LoadStatus::NotDecodable;
    }
    QFile file(path);
    openForReading(file);
    if (file.size() == 0) {
        problem_ = QStringLiteral("the file is empty");
        return LoadStatus::NotDecodable;
    }

    // A bitmap gets just the byte limit; the scale and cancel options reach the JPEG decoder
    // alone.
    DecodedPicture decoded = *kind == Kind::Jpeg ? decodeJpeg(file, options) : readBmp(file, options.mostBytes);
    warnings_ = decoded.warnings;
    problem_ = decoded.problem;
    if (decoded.status != LoadStatus::Loaded) {
        tooLarge_ = decoded.tooLarge;
        // The size is kept despite the refusal because refusalText puts it in the message.
        if (tooLarge_)
            size_ = decoded.fullSize;
        return decoded.status;
    }

    kind_ = *kind;
    size_ = decoded.fullSize;
    image_ = std::move(decoded.image);
    scaleEighths_ = decoded.scaleEighths;
    return LoadStatus::Loaded;
}

QString Picture::refusalText(const QString& fileName) const
{
    return tooLarge_ ? tooLargeText(fileName, size_) : notDecodableText(fileName);
}

void Picture::clear()
{
    *this = Picture();
}

QImage Picture::scaled(QSize target) const
{
    return scaleNearest(image_, target);
}

void Picture::drawScaled(QPainter& painter, const QRect& target) const
{
    drawNearest(painter, target, image_);
}
