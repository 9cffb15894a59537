#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QSize fixedSize;
}

QSize screenSize()
{
    if (fixedSize.isValid())
        return fixedSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return QSize(1024, 768);
}

void setScreenSizeForTesting(QSize size)
{
    fixedSize = size;
}
