#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Where the slide show puts a picture larger than the screen: its
// proportions kept, the full side starting at pixel 1, the other side
// centred.  With r = w / h and s = SW / SH: r <= s gives height SH, top 1,
// width trunc(r * SH), left trunc((SW - width) / 2); r > s gives width SW,
// left 1, height trunc((1 / r) * SW), top trunc((SH - height) / 2).
// nullopt when the picture fits (it then stands centred at its own size).
std::optional<QRect> fitToScreen(QSize picture, QSize screen);
