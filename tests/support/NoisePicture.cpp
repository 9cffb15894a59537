/*
 * Fills an image, row by row, from one linear congruential generator.
 */
#include "support/NoisePicture.h"

QImage noisePicture(QSize size, std::uint32_t seed)
{
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < size.width() * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat with short periods; the top byte varies
            // best.
            row[x] = uchar(seed >> 24);
        }
    }
    return image;
}
