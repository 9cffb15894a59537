#pragma once

#include <QRect>
#include <QSize>

// The size of the primary screen (its full geometry, not only the work area).
QSize screenSize();

// The primary screen's work area: the part of it that panels and docks of
// the desktop leave to windows.  The whole screen where the desktop reserves
// nothing.
QRect screenWorkArea();

// Tests fix the screen size with this; an empty size restores the real one.
// The work area is then the whole screen unless set below.
void setScreenSizeForTesting(QSize size);
// Tests fix the work area with this; an empty rectangle restores the real one.
void setWorkAreaForTesting(QRect area);
