/*
 * Compares the two aspect ratios to pick the screen side the picture fills.
 */
#include "slideshow/SlideFit.h"

std::optional<QRect> fitToScreen(QSize picture, QSize screen)
{
    const int w = picture.width();
    const int h = picture.height();
    const int SW = screen.width();
    const int SH = screen.height();
    if ((w <= SW && h <= SH) || w <= 0 || h <= 0 || SW <= 0 || SH <= 0)
        return std::nullopt;
    const double r = double(w) / double(h);
    const double s = double(SW) / double(SH);
    if (r <= s) {
        // For 1000 x 2000 on 1920 x 1080, r is 0.5, so width 540 and left 690.
        const int width = int(r * SH);
        return QRect(int((SW - width) / 2.0), 1, width, SH);
    }
    const int height = int((1.0 / r) * SW);
    return QRect(1, int((SH - height) / 2.0), SW, height);
}
