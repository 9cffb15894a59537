/*
 * Feeds libjpeg from a QIODevice through the callbacks that useJpegDeviceSource installs in cinfo.
 * The library asks for bytes when its buffer is used up, and fillInputBuffer overwrites that
 * buffer with the next read; skipInputData drops buffered bytes first and then moves the device. A
 * fatal problem leaves through ERREXIT, which does not return, so readFailed has to be set before
 * it.
 */
#include "imaging/JpegDeviceSource.h"

// clang-format off
#include <jerror.h>
// clang-format on

#include <algorithm>

namespace {

JpegDeviceSource& sourceOf(j_decompress_ptr cinfo)
{
    return *reinterpret_cast<JpegDeviceSource*>(cinfo->src);
}

void initSource(j_decompress_ptr cinfo)
{
    sourceOf(cinfo).startOfFile = true;
}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    JpegDeviceSource& source = sourceOf(cinfo);
    const qint64 count = source.device->read(reinterpret_cast<char*>(source.buffer.data()),
                                             qint64(source.buffer.size()));
    if (count < 0) {
        source.readFailed = true;
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    if (count == 0) {
        // Still true when no read has delivered a byte, which tells an empty device from a
        // truncated file.
        if (source.startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // A fake end-of-image marker: the decoder fills the rest of the
        // picture with grey and finishes normally.
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        source.base.next_input_byte = source.buffer.data();
        source.base.bytes_in_buffer = 2;
        // FALSE would mean that the source suspends and the caller must supply data later.
        return TRUE;
    }
    source.base.next_input_byte = source.buffer.data();
    source.base.bytes_in_buffer = size_t(count);
    source.startOfFile = false;
    return TRUE;
}

// Skipped segments (large EXIF blocks, embedded previews) are seeked over
// on a file rather than read.
void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    JpegDeviceSource& source = sourceOf(cinfo);
    if (size_t(count) <= source.base.bytes_in_buffer) {
        source.base.next_input_byte += count;
        source.base.bytes_in_buffer -= size_t(count);
        return;
    }
    // The device already stands behind the buffered bytes, so they count towards the skip: with
    // 1000 buffered and 5000 to skip, the seek covers 4000.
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
    // After the end of the data each fill supplies the two marker bytes, so the loop still
    // finishes.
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

} // namespace

void useJpegDeviceSource(j_decompress_ptr cinfo, JpegDeviceSource& source, QIODevice& device)
{
    source.device = &device;
    source.startOfFile = true;
    source.readFailed = false;
    source.base.init_source = initSource;
    source.base.fill_input_buffer = fillInputBuffer;
    source.base.skip_input_data = skipInputData;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = termSource;
    // An empty buffer makes the library's first request call fillInputBuffer; nothing is read
    // here.
    source.base.bytes_in_buffer = 0;
    source.base.next_input_byte = nullptr;
    cinfo->src = &source.base;
}
