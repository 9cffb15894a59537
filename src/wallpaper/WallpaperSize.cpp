/*
 * Works out the wallpaper's size in pixels from the picture's proportions.
 */
#include "wallpaper/WallpaperSize.h"

#include <algorithm>

QSize wallpaperSize(int mode, QSize picture, QSize screen, int maxDots)
{
    // Leaving here for an empty picture also keeps a zero height out of the division below.
    if (mode == 0 || picture.isEmpty())
        return picture;
    const double r = double(picture.width()) / double(picture.height());
    QSize size;
    if (mode == 1) {
        const double s = double(screen.width()) / double(screen.height());
        if (r <= s)
            size = QSize(int(r * screen.height()), screen.height());
        else
            size = QSize(screen.width(), int((1.0 / r) * screen.width()));
    } else if (r > 1) {
        size = QSize(maxDots, int((1.0 / r) * maxDots));
    } else {
        size = QSize(int(r * maxDots), maxDots);
    }
    // A 1000 x 10 picture with maxDots 50 gets height int(0.5) = 0, raised to 1.
    return QSize(std::max(1, size.width()), std::max(1, size.height()));
}
