#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG encoding with libjpeg-turbo: a JFIF file of three colour components
// from 24-bit RGB, with the library's defaults except the quality, which is
// set with baseline-limited quantisation tables (jpeg_set_quality(quality,
// TRUE)), and progressive (multi-scan) coding when asked
// (jpeg_simple_progression).  An alpha channel is dropped.
//
// Throws std::invalid_argument for a null picture or a quality outside
// 1..100, std::runtime_error when the library fails (out of memory).
QByteArray encodeJpeg(const QImage& image, int quality, bool progressive);

// encodeJpeg, written to `path` through a temporary file that is renamed into
// place.  Also throws FileWriteError.
void writeJpeg(const QString& path, const QImage& image, int quality, bool progressive);
