#pragma once

#include <QSize>

// The size a picture of `picture` pixels is fitted to for a copy or an
// index page: its longer side becomes `MaxDots` (smaller pictures are
// enlarged), the other side keeps the proportion.  The ratio width ÷ height
// is held to 40 significant bits (rounded to nearest, halves away from zero);
// the reciprocal and the products are worked with 64-bit significands and
// cut to whole pixels, never rounded, so a landscape side can come out one
// pixel lower than the exact value (640 x 480 at 200 gives 200 x 149).  A
// side that would come out 0 pixels is 1.  A square picture takes the
// portrait branch.  `picture` has no side of 0 and MaxDots is above 0.
QSize fitPicture(QSize picture, int MaxDots);

// width ÷ height rounded to 40 significant bits, halves away from zero.
long double ratioOf40Bits(int width, int height);
