#pragma once

#include <QSize>

// DCT-scaled JPEG decoding: libjpeg produces the picture at M/8 of its size
// (M = 1..8) while decoding, which is far cheaper than decoding at full size
// and dropping pixels afterwards.  A side of W pixels comes out as
// ceil(W * M / 8) pixels.

// The size libjpeg produces for a picture of `full` pixels at M/8.
QSize jpegScaledSize(QSize full, int eighths);

// The smallest M (1..8) whose scaled size covers `target` on both sides; 8
// when even the full size does not (no enlarging while decoding), and 8 for an
// empty target.
int jpegScaleToCover(QSize full, QSize target);
