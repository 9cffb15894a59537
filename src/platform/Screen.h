#pragma once

#include <QSize>

// The size of the primary screen (its full geometry, not only the work area).
QSize screenSize();

// Tests fix the screen size with this; an empty size restores the real one.
void setScreenSizeForTesting(QSize size);
