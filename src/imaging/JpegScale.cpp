/*
 * Finds a decode scale by trying eighths in rising order and stopping at the first that covers the
 * target.
 */
#include "imaging/JpegScale.h"

#include <cstdint>

namespace {

int scaledSide(int side, int eighths)
{
    // Adding 7 rounds up: 1001 pixels at 1/8 give 1008 / 8 = 126.
    return int((std::int64_t(side) * eighths + 7) / 8);
}

} // namespace

QSize jpegScaledSize(QSize full, int eighths)
{
    return {scaledSide(full.width(), eighths), scaledSide(full.height(), eighths)};
}

int jpegScaleToCover(QSize full, QSize target)
{
    if (target.isEmpty())
        return 8;
    for (int eighths = 1; eighths < 8; ++eighths) {
        const QSize scaled = jpegScaledSize(full, eighths);
        if (scaled.width() >= target.width() && scaled.height() >= target.height())
            return eighths;
    }
    return 8;
}
