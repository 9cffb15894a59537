#include "imaging/ReducedBmp.h"

#include "imaging/NearestScale.h"
#include "imaging/PictureFileErrors.h"

#include <QFileDevice>
#include <QImageReader>

namespace {

// As readBmp: the largest picture the program decodes, as 32-bit pixels.
constexpr int kAllocationLimitMB = int(kMaxPicturePixels * 4 / (1024 * 1024));

// Passes reads through to the device being decoded and remembers whether one
// of them failed: Qt's reader reports a read error as a picture it cannot
// read, and only file devices keep an error state of their own.  (The watch
// readBmp reads through, except that the size of the data is taken once: Qt's
// reader reads a bitmap row by row, and asking a file for its size is a
// system call.)
class ReadWatch : public QIODevice {
public:
    explicit ReadWatch(QIODevice& device)
        : device_(device), start_(device.isSequential() ? 0 : device.pos()), end_(device.size())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool failed() const { return failed_; }
    bool isSequential() const override { return device_.isSequential(); }
    qint64 size() const override { return device_.isSequential() ? device_.size() : end_ - start_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (!device_.isSequential()) {
            const qint64 at = start_ + pos();
            if (at >= end_)
                return 0;
            if (device_.pos() != at && !device_.seek(at)) {
                failed_ = true;
                return -1;
            }
        }
        qint64 total = 0;
        while (total < maxSize) {
            const qint64 count = device_.read(data + total, maxSize - total);
            if (count < 0) {
                failed_ = true;
                return total > 0 ? total : -1;
            }
            if (count == 0)
                break;
            total += count;
        }
        return total;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& device_;
    const qint64 start_;  // where the picture starts in the device
    const qint64 end_;    // the device's size
    bool failed_ = false;
};

void throwIfReadFailed(const QIODevice& device, const ReadWatch& watch)
{
    if (watch.failed()) {
        const auto* file = qobject_cast<const QFileDevice*>(&device);
        throw FileReadError(file ? file->fileName() : QString(), device.errorString());
    }
}

} // namespace

DecodedPicture readBmpReduced(QIODevice& device, const std::function<QSize(QSize)>& reducedSize, QImage& scratch)
{
    ReadWatch watch(device);
    QImageReader reader(&watch, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kAllocationLimitMB);

    const QSize declared = reader.size();
    throwIfReadFailed(device, watch);
    if (declared.isValid() && exceedsPixelLimit(declared.width(), declared.height())) {
        DecodedPicture result = DecodedPicture::notDecodable(
            QStringLiteral("the picture declares %1 x %2 pixels, more than the program decodes")
                .arg(declared.width())
                .arg(declared.height()));
        result.fullSize = declared;
        return result;
    }

    // Qt's reader fills the picture it is given when the format and size
    // match, so the scratch picture is reused whenever it can be.  It is
    // cleared first: the part short pixel data leaves unfilled comes out black
    // (or palette colour 0), never what the previous bitmap left there.
    QImage fresh;
    QImage* image = &fresh;
    if (declared.isValid() && !declared.isEmpty() && reader.imageFormat() != QImage::Format_Invalid) {
        if (scratch.size() != declared || scratch.format() != reader.imageFormat()) {
            scratch = QImage();
            scratch = QImage(declared, reader.imageFormat());
            if (scratch.isNull())
                return DecodedPicture::notDecodable(QStringLiteral("not enough memory for the picture"));
        }
        scratch.fill(0);
        image = &scratch;
    }
    const bool read = reader.read(image);
    // Qt's reader takes a failed read for the end of short pixel data.
    throwIfReadFailed(device, watch);
    if (!read)
        return DecodedPicture::notDecodable(reader.errorString());
    if (image->isNull() || image->size().isEmpty())
        return DecodedPicture::notDecodable(QStringLiteral("the picture has no pixels"));

    DecodedPicture result;
    result.status = LoadStatus::Loaded;
    result.fullSize = image->size();
    const QSize target = reducedSize(result.fullSize);
    if (!target.isEmpty()) {
        result.image = scaleNearest(*image, target);
        if (!result.image.isNull() && result.image.format() != QImage::Format_RGB888)
            result.image.convertTo(QImage::Format_RGB888);
        if (result.image.isNull())
            return DecodedPicture::notDecodable(QStringLiteral("not enough memory for the picture"));
    }
    return result;
}
