#pragma once

#include <QSize>

// The size a picture of `picture` pixels is made for the wallpaper, with
// r = w / h: mode 0 its own size; mode 1 fitted to the screen (r <= SW/SH
// gives H = SH, W = trunc(r * SH), else W = SW, H = trunc(SW / r)); mode 2
// its longer side `maxDots` (r > 1 gives W = maxDots, H = trunc(maxDots / r),
// else H = maxDots, W = trunc(r * maxDots)).  Smaller pictures are enlarged.
// A side that would be 0 is 1.
QSize wallpaperSize(int mode, QSize picture, QSize screen, int maxDots);
