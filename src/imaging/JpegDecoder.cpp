#include "imaging/JpegDecoder.h"

#include "files/FailureReason.h"
#include "imaging/JpegDeviceSource.h"
#include "imaging/JpegErrorManager.h"
#include "imaging/JpegScale.h"
#include "imaging/MemoryBudget.h"
#include "imaging/PictureFileErrors.h"

// clang-format off
#include <jerror.h>
// clang-format on

#include <QFileDevice>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

// A real progressive file has about ten scans; a crafted one can hold
// millions of tiny scans that each cost a pass over the whole picture.
constexpr int kMaxScans = 1000;

// Rows asked from the library per call (it never delivers more than 4 at a
// time, but asking for more is allowed).
constexpr int kRowBatch = 16;

// The library's progress monitor, called for every call that delivers rows
// and for every pass over the input of a file of several scans: where the
// decode stops when it has too many scans or is cancelled.
struct ScanLimit {
    jpeg_progress_mgr base; // first, so the library's pointer is ours
    const std::atomic<bool>* cancel = nullptr;
    const std::function<void()>* pausePoint = nullptr;
    bool exceeded = false;
    bool cancelled = false;
};

void limitScans(j_common_ptr cinfo)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* limit = reinterpret_cast<ScanLimit*>(cinfo->progress);
    if (limit->pausePoint && *limit->pausePoint)
        (*limit->pausePoint)();
    if (limit->cancel && limit->cancel->load(std::memory_order_relaxed)) {
        limit->cancelled = true;
        ERREXIT(cinfo, JERR_NOTIMPL);
    }
    if (decompress->input_scan_number > kMaxScans) {
        limit->exceeded = true;
        ERREXIT(cinfo, JERR_NOTIMPL);
    }
}

// One decode.  Everything the library touches lives here, outside the frame
// that calls setjmp, so nothing is lost when an error longjmps back.
struct DecodeSession {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors;
    JpegDeviceSource source;
    ScanLimit scanLimit{};
    std::int64_t pixelBytes = 0; // what the output bitmap takes
    PictureMemoryReservation reservation; // held until the decode is over
    bool created = false;
    volatile bool rowsComplete = false;
    DecodedPicture result;

    DecodeSession() = default;
    DecodeSession(const DecodeSession&) = delete;
    DecodeSession& operator=(const DecodeSession&) = delete;
    ~DecodeSession()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// CMYK to RGB.  `stored` holds the samples as the file stores them: 255 -
// ink, as the files of every program that writes CMYK JPEGs do, whether or
// not they carry the Adobe marker (YCCK files are turned into such CMYK by
// the library).  R = C * K / 255 on the stored values, and so on, rounded;
// libjpeg's own djpeg shows these files the same way.
void cmykRowToRgb(const JSAMPLE* stored, uchar* rgb, int width)
{
    for (int x = 0; x < width; ++x, stored += 4, rgb += 3) {
        const int c = stored[0], m = stored[1], y = stored[2], k = stored[3];
        rgb[0] = uchar((c * k + 127) / 255);
        rgb[1] = uchar((m * k + 127) / 255);
        rgb[2] = uchar((y * k + 127) / 255);
    }
}

bool fail(DecodeSession& session, const QString& why)
{
    session.result.problem = why;
    return false;
}

// Returns true when the picture was decoded (possibly partly).
bool runDecode(DecodeSession& session, QIODevice& device, const DecodeOptions& options)
{
    j_decompress_ptr cinfo = &session.cinfo;
    cinfo->err = initJpegErrorManager(session.errors);
    if (setjmp(session.errors.jump)) {
        // A fatal error.  One raised by the finishing step, after every row
        // arrived, leaves a complete picture.
        if (session.rowsComplete)
            return true;
        if (session.scanLimit.cancelled) {
            session.result = DecodedPicture::cancelledDecode();
            return false;
        }
        if (session.scanLimit.exceeded)
            return fail(session, QStringLiteral("more than %1 scans").arg(kMaxScans));
        // The library's whole-picture buffers (progressive and multi-scan
        // files) did not fit beside the bitmap.
        const int code = session.errors.base.msg_code;
        if (session.pixelBytes > 0 && (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)) {
            session.result = DecodedPicture::tooLargeFor(session.result.fullSize, session.pixelBytes);
            return false;
        }
        return fail(session, QString::fromLocal8Bit(session.errors.message));
    }

    session.created = true;
    jpeg_create_decompress(cinfo);
    useJpegDeviceSource(cinfo, session.source, device);
    session.scanLimit.base.progress_monitor = limitScans;
    session.scanLimit.cancel = options.cancel;
    session.scanLimit.pausePoint = &options.pausePoint;
    cinfo->progress = &session.scanLimit.base;
    if (options.cancelled()) {
        session.result = DecodedPicture::cancelledDecode();
        return false;
    }

    jpeg_read_header(cinfo, TRUE);
    const QSize full(int(cinfo->image_width), int(cinfo->image_height));
    session.result.fullSize = full;
    if (full.isEmpty())
        return fail(session, QStringLiteral("the picture has no pixels"));
    const std::int64_t fileBytes = device.size();
    if (declaresMoreThanFileHolds(full.width(), full.height(), fileBytes))
        return fail(session, declaresMoreThanFileHoldsText(full.width(), full.height(), fileBytes));

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    session.result.scaleEighths = jpegScaleToCover(full, options.cover ? options.cover(full) : QSize());
    cinfo->scale_num = unsigned(session.result.scaleEighths);
    cinfo->scale_denom = 8;

    // The bitmap first, then the library's own buffers in what is left of
    // the budget: past it the library stops with an error instead of
    // allocating.
    jpeg_calc_output_dimensions(cinfo);
    const int width = int(cinfo->output_width);
    const int height = int(cinfo->output_height);
    session.pixelBytes = std::int64_t(width) * height * 3;
    // A file of several scans is decoded from the library's buffer of all
    // its coefficients: 128 bytes a block of 8 x 8 samples.
    std::int64_t coefficientBytes = 0;
    if (jpeg_has_multiple_scans(cinfo)) {
        for (int c = 0; c < cinfo->num_components; ++c)
            coefficientBytes += std::int64_t(cinfo->comp_info[c].width_in_blocks)
                * cinfo->comp_info[c].height_in_blocks * 128;
    }
    if (options.mostBytes >= 0 && session.pixelBytes + coefficientBytes > options.mostBytes) {
        session.result = DecodedPicture::tooLargeFor(full, session.pixelBytes + coefficientBytes);
        return false;
    }
    if (std::int64_t(full.width()) * full.height() > kPixelsAnyFileMayDeclare) {
        // Pictures this large are measured against the memory there is;
        // smaller ones (at most 48 MB of pixels and 96 MB of the library's
        // buffers) are not worth asking the system for every thumbnail.
        const std::int64_t budget = pictureMemoryBudget();
        if (session.pixelBytes + coefficientBytes > budget) {
            session.result = DecodedPicture::tooLargeFor(full, session.pixelBytes + coefficientBytes);
            return false;
        }
        session.reservation.hold(session.pixelBytes + coefficientBytes);
        // (0 would mean no limit to the library.)
        cinfo->mem->max_memory_to_use = long(std::max<std::int64_t>(1, budget - session.pixelBytes));
    }
    session.result.image = QImage(width, height, QImage::Format_RGB888);
    if (session.result.image.isNull()) {
        session.result = DecodedPicture::tooLargeFor(full, session.pixelBytes);
        return false;
    }

    jpeg_start_decompress(cinfo);

    JSAMPARRAY cmykRows = nullptr;
    if (cmyk)
        cmykRows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                               JDIMENSION(width) * 4, kRowBatch);
    QImage& image = session.result.image;
    while (cinfo->output_scanline < cinfo->output_height) {
        const int first = int(cinfo->output_scanline);
        const int batch = std::min(kRowBatch, height - first);
        JSAMPROW rows[kRowBatch];
        for (int i = 0; i < batch; ++i)
            rows[i] = cmyk ? cmykRows[i] : image.scanLine(first + i);
        const int got = int(jpeg_read_scanlines(cinfo, rows, JDIMENSION(batch)));
        if (cmyk) {
            for (int i = 0; i < got; ++i)
                cmykRowToRgb(cmykRows[i], image.scanLine(first + i), width);
        }
        if (got == 0)
            return fail(session, QStringLiteral("the decoder delivered no rows"));
    }
    session.rowsComplete = true;
    jpeg_finish_decompress(cinfo);
    return true;
}

} // namespace

DecodedPicture decodeJpeg(QIODevice& device, const DecodeOptions& options)
{
    // Default-initialised: the source's read buffer is not zeroed first.
    auto session = std::make_unique_for_overwrite<DecodeSession>();
    const bool decoded = runDecode(*session, device, options);
    if (session->source.readFailed) {
        const auto* file = qobject_cast<const QFileDevice*>(&device);
        throw FileReadError(file ? file->fileName() : QString(), deviceFailureReason(device));
    }
    DecodedPicture result = std::move(session->result);
    result.warnings = int(session->errors.base.num_warnings);
    if (decoded) {
        result.status = LoadStatus::Loaded;
        if (result.warnings > 0)
            result.problem = QString::fromLocal8Bit(session->errors.firstWarning);
    } else {
        result.status = LoadStatus::NotDecodable;
        result.image = QImage();
    }
    return result;
}
