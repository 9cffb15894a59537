/*
 * Answers size and work area queries from the test overrides first, then from the primary screen,
 * then from a fixed fallback.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// Both start out invalid, which means no override.
QSize fixedSize;
QRect fixedWorkArea;
}

QSize screenSize()
{
    if (fixedSize.isValid())
        return fixedSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return QSize(1024, 768);
}

QRect screenWorkArea()
{
    if (fixedWorkArea.isValid())
        return fixedWorkArea;
    // A fixed size of 800x600 alone gives a work area of 800x600 at the origin.
    if (fixedSize.isValid())
        return QRect(QPoint(0, 0), fixedSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(QPoint(0, 0), screenSize());
}

void setScreenSizeForTesting(QSize size)
{
    fixedSize = size;
}

void setWorkAreaForTesting(QRect area)
{
    fixedWorkArea = area;
}
