/*
 * Encodes a real 16 by 16 grey picture, overwrites the size in its baseline frame header, then
 * grows the file with comment segments.
 */
#include "support/DeclaredSizeJpeg.h"

#include "imaging/JpegEncoder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

QByteArray jpegDeclaring(QSize declared, qsizetype fileBytes)
{
    QImage tiny(16, 16, QImage::Format_RGB888);
    tiny.fill(Qt::gray);
    QByteArray jpeg = encodeJpeg(tiny, 90, false);

    // FF C0, length (2), precision (1), height (2), width (2)
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0) {
        ADD_FAILURE() << "no baseline frame header";
        return jpeg;
    }
    // Both sizes are 16 bits, high byte first: a height of 2000 is 0x07D0, stored as 07 D0.
    jpeg[frame + 5] = char(declared.height() >> 8);
    jpeg[frame + 6] = char(declared.height() & 0xFF);
    jpeg[frame + 7] = char(declared.width() >> 8);
    jpeg[frame + 8] = char(declared.width() & 0xFF);

    // Comment segments right after the start of the picture.
    QByteArray padding;
    while (jpeg.size() + padding.size() < fileBytes) {
        // The length field counts its own two bytes, so 65533 + 2 = 65535 is the most it holds.
        // The four header bytes can carry the result up to four past fileBytes.
        const int payload = int(std::min<qsizetype>(65533, fileBytes - jpeg.size() - padding.size()));
        const int length = payload + 2;
        padding += QByteArray("\xFF\xFE", 2);
        padding += char(length >> 8);
        padding += char(length & 0xFF);
        padding += QByteArray(payload, 'z');
    }
    jpeg.insert(2, padding);
    return jpeg;
}
