/*
 * Finds the pixel size a JPEG file or a bitmap declares. The path form picks the kind, opens the
 * file and hands it to the device form, which sends it to the libjpeg or the bitmap branch. Both
 * branches keep two outcomes apart: a reported read failure is thrown as FileReadError, while a
 * header that does not parse gives nullopt.
 */
#include "imaging/PictureHeader.h"

#include "files/FailureReason.h"
#include "imaging/BmpHeader.h"
#include "imaging/JpegDeviceSource.h"
#include "imaging/JpegErrorManager.h"
#include "imaging/PictureFileAccess.h"
#include "imaging/PictureFileErrors.h"

#include <QFile>
#include <QFileDevice>

#include <limits>
#include <memory>

namespace {

// One header read.  Everything the library touches lives here, outside the
// frame that calls setjmp, so nothing is lost when an error longjmps back.
struct HeaderSession {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors;
    JpegDeviceSource source;
    bool created = false;

    HeaderSession() = default;
    HeaderSession(const HeaderSession&) = delete;
    HeaderSession& operator=(const HeaderSession&) = delete;
    ~HeaderSession()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Reads markers up to the frame header; false when the library gives up.
bool readJpegHeader(HeaderSession& session, QIODevice& device, QSize& size)
{
    j_decompress_ptr cinfo = &session.cinfo;
    cinfo->err = initJpegErrorManager(session.errors);
    if (setjmp(session.errors.jump))
        return false;
    // Set before the create call, which can itself longjmp; the destructor may then meet a
    // half-made object, and the library copes with one whose memory manager is still null.
    session.created = true;
    jpeg_create_decompress(cinfo);
    useJpegDeviceSource(cinfo, session.source, device);
    // TRUE makes a stream of tables without an image an error, which ends at the setjmp above.
    jpeg_read_header(cinfo, TRUE);
    size = QSize(int(cinfo->image_width), int(cinfo->image_height));
    return true;
}

[[noreturn]] void throwReadError(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    throw FileReadError(file ? file->fileName() : QString(), deviceFailureReason(device));
}

std::optional<QSize> jpegSize(QIODevice& device)
{
    // Default-initialised: the source's read buffer is not zeroed first.
    auto session = std::make_unique_for_overwrite<HeaderSession>();
    QSize size;
    const bool read = readJpegHeader(*session, device, size);
    // Asked before `read`, or a failing device would pass for a file that is not a JPEG.
    if (session->source.readFailed)
        throwReadError(device);
    if (!read)
        return std::nullopt;
    return size;
}

std::optional<QSize> bitmapSize(QIODevice& device)
{
    // Counted from the current position: a 1000-byte file at offset 100 leaves 900. A sequential
    // device knows no total, so the largest value stands in.
    const qint64 fileBytes =
        device.isSequential() ? std::numeric_limits<qint64>::max() : device.size() - device.pos();
    const QByteArray start = device.read(kMostBmpHeaderBytes);
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    // read() returns an empty array at the end of the data and on failure alike; the file's error
    // state tells them apart.
    if (file && file->error() == QFileDevice::ReadError)
        throwReadError(device);
    const BmpHeaderRead header = readBmpHeader(start, fileBytes);
    if (!header.layout)
        return std::nullopt;
    return header.layout->size();
}

} // namespace

std::optional<QSize> readPictureSize(QIODevice& device, Picture::Kind kind)
{
    switch (kind) {
    case Picture::Kind::Jpeg: return jpegSize(device);
    case Picture::Kind::Bitmap: return bitmapSize(device);
    case Picture::Kind::None: break;
    }
    return std::nullopt;
}

std::optional<QSize> readPictureSize(const QString& path)
{
    // Decided before the file is touched, so a path whose extension names no kind gives nullopt
    // even when nothing exists there.
    const std::optional<Picture::Kind> kind = Picture::kindForFile(path);
    if (!kind)
        return std::nullopt;
    QFile file(path);
    openForReading(file);
    if (file.size() == 0)
        return std::nullopt;
    return readPictureSize(file, *kind);
}
