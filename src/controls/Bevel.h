#pragma once

// The bevel of a raised or lowered panel, painted in the palette's light and
// dark colours: the frames and plates of the thumbnails and of the
// customise dialog's preview are drawn with it.

class QPainter;
class QPalette;
class QRect;

// Draws a bevel of `width` lines just inside `rect`: raised is light at the
// top and left and dark at the bottom and right, lowered the other way.
void drawBevel(QPainter& painter, const QRect& rect, bool raised, int width, const QPalette& palette);
