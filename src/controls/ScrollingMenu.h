#pragma once

class QMenu;

// Lets `menu` scroll, with arrows at its ends, when its items do not fit on
// the screen, instead of spreading into columns that may run past the
// screen's edge.
void makeScrolling(QMenu& menu);
