#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A Windows icon file holding one image: the 6-byte icon directory (type 1,
// one entry), its 16-byte entry, then the image as a 40-byte
// BITMAPINFOHEADER of twice the picture's height, the colour rows bottom-up
// as 32-bit blue, green, red, alpha (255 where the picture has no alpha
// channel), and the 1-bit transparency mask rows, each padded to 4 bytes
// (a mask bit is set where the pixel is fully transparent).
//
// Throws std::invalid_argument for a null picture or a side longer than 256
// pixels (the most an icon entry holds).
QByteArray encodeIco(const QImage& image);

// encodeIco, written to `path` through a temporary file that is renamed into
// place.  Also throws FileWriteError.
void writeIco(const QString& path, const QImage& image);
