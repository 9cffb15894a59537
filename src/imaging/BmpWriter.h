#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// An uncompressed Windows bitmap of 24 bits per pixel: a 14-byte file header,
// a 40-byte BITMAPINFOHEADER (no palette, resolution left 0, "not given"),
// then the rows bottom-up as blue, green, red, each row padded with zero bytes
// to a multiple of 4.  An alpha channel is dropped.
//
// Throws std::invalid_argument for a null picture or one too large for the
// format's 32-bit sizes, std::runtime_error when memory runs out.
QByteArray encodeBmp(const QImage& image);

// encodeBmp, written to `path` through a temporary file that is renamed into
// place.  Also throws FileWriteError.
void writeBmp(const QString& path, const QImage& image);
