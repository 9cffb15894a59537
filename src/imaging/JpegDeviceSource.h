#pragma once

#include "imaging/JpegErrorManager.h"

#include <QIODevice>

#include <array>

// A libjpeg data source that reads a QIODevice in 64 KB pieces, so that a
// file is never held in memory as a whole (a large file that is no JPEG at
// all is refused after its first piece).
//
// At the end of the data it inserts an end-of-image marker and issues the
// library's "premature end of JPEG file" warning, as libjpeg's own file
// source does: a truncated file decodes partly.  An empty device is the fatal
// error "empty input file".  When the device reports a read error the source
// sets readFailed and raises a fatal error; the caller then reports a file
// read error, not a broken picture.
struct JpegDeviceSource {
    jpeg_source_mgr base; // first, so the library's pointer is ours
    QIODevice* device = nullptr;
    bool startOfFile = true;
    bool readFailed = false;
    // Filled before it is read; a session that holds a source is made
    // default-initialised (std::make_unique_for_overwrite), since zeroing
    // these 64 KB for every picture cost more than decoding a small one.
    std::array<JOCTET, 64 * 1024> buffer;
};

// Makes `source` the data source of `cinfo`, reading from `device`.
void useJpegDeviceSource(j_decompress_ptr cinfo, JpegDeviceSource& source, QIODevice& device);
