#include "imaging/PictureHeader.h"

#include "imaging/JpegErrorManager.h"
#include "imaging/PictureFileAccess.h"
#include "imaging/PictureFileErrors.h"

// clang-format off
#include <jerror.h>
// clang-format on

#include <QFile>
#include <QFileDevice>
#include <QImageReader>

#include <array>
#include <memory>

namespace {

// A libjpeg data source for reading a header: small pieces, and segments the
// header read skips are seeked over rather than read.  Like the decoder's
// source it ends the data with an end-of-image marker (so a file cut short
// before its frame header is "no image"), and a read error sets readFailed
// and ends the read.
struct HeaderSource {
    jpeg_source_mgr base; // first, so the library's pointer is ours
    QIODevice* device = nullptr;
    bool startOfFile = true;
    bool readFailed = false;
    std::array<JOCTET, 4096> buffer;
};

HeaderSource& sourceOf(j_decompress_ptr cinfo)
{
    return *reinterpret_cast<HeaderSource*>(cinfo->src);
}

void initSource(j_decompress_ptr)
{
}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    HeaderSource& source = sourceOf(cinfo);
    const qint64 count = source.device->read(reinterpret_cast<char*>(source.buffer.data()),
                                             qint64(source.buffer.size()));
    if (count < 0) {
        source.readFailed = true;
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    if (count == 0) {
        if (source.startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        source.base.next_input_byte = source.buffer.data();
        source.base.bytes_in_buffer = 2;
        return TRUE;
    }
    source.base.next_input_byte = source.buffer.data();
    source.base.bytes_in_buffer = size_t(count);
    source.startOfFile = false;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    HeaderSource& source = sourceOf(cinfo);
    if (size_t(count) <= source.base.bytes_in_buffer) {
        source.base.next_input_byte += count;
        source.base.bytes_in_buffer -= size_t(count);
        return;
    }
    qint64 beyond = qint64(count) - qint64(source.base.bytes_in_buffer);
    source.base.bytes_in_buffer = 0;
    if (!source.device->isSequential()) {
        // Past the end the next fill finds no data, as a read would.
        const qint64 target = std::min(source.device->pos() + beyond, source.device->size());
        if (!source.device->seek(target)) {
            source.readFailed = true;
            ERREXIT(cinfo, JERR_FILE_READ);
        }
        return;
    }
    while (beyond > 0) {
        (void)fillInputBuffer(cinfo);
        const qint64 step = std::min(beyond, qint64(source.base.bytes_in_buffer));
        source.base.next_input_byte += step;
        source.base.bytes_in_buffer -= size_t(step);
        beyond -= step;
    }
}

void termSource(j_decompress_ptr)
{
}

// One header read.  Everything the library touches lives here, outside the
// frame that calls setjmp, so nothing is lost when an error longjmps back.
struct HeaderSession {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors;
    HeaderSource source;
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
    session.created = true;
    jpeg_create_decompress(cinfo);
    session.source.device = &device;
    session.source.base.init_source = initSource;
    session.source.base.fill_input_buffer = fillInputBuffer;
    session.source.base.skip_input_data = skipInputData;
    session.source.base.resync_to_restart = jpeg_resync_to_restart;
    session.source.base.term_source = termSource;
    session.source.base.bytes_in_buffer = 0;
    session.source.base.next_input_byte = nullptr;
    cinfo->src = &session.source.base;
    jpeg_read_header(cinfo, TRUE);
    size = QSize(int(cinfo->image_width), int(cinfo->image_height));
    return true;
}

[[noreturn]] void throwReadError(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    throw FileReadError(file ? file->fileName() : QString(), device.errorString());
}

std::optional<QSize> jpegSize(QIODevice& device)
{
    auto session = std::make_unique<HeaderSession>();
    QSize size;
    const bool read = readJpegHeader(*session, device, size);
    if (session->source.readFailed)
        throwReadError(device);
    if (!read)
        return std::nullopt;
    return size;
}

std::optional<QSize> bitmapSize(QIODevice& device)
{
    QImageReader reader(&device, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (file && file->error() == QFileDevice::ReadError)
        throwReadError(device);
    if (!size.isValid())
        return std::nullopt;
    return size;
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
    const std::optional<Picture::Kind> kind = Picture::kindForFile(path);
    if (!kind)
        return std::nullopt;
    QFile file(path);
    openForReading(file);
    if (file.size() == 0)
        return std::nullopt;
    return readPictureSize(file, *kind);
}
