/*
 * Keeps a window's size and position as four integers in one settings section, and fits what it
 * reads to the screen before the window takes it.
 */
#include "app/WindowPlacement.h"

#include "platform/Profile.h"

#include <QString>
#include <QWidget>

#include <algorithm>

QRect clampPlacement(const QRect& stored, const QSize& screen)
{
    const int width = std::min(stored.width(), screen.width());
    const int height = std::min(stored.height(), screen.height());
    // The width already cut is used here, so an oversized window lands at the left edge: 1200 wide
    // at x 50 on a 1000 wide screen becomes 1000 wide at x 0.
    const int left = std::min(stored.x(), screen.width() - width);
    const int top = std::min(stored.y(), screen.height() - height);
    return QRect(left, top, width, height);
}

void restorePlacement(QWidget& window, const Profile& profile, const QString& section,
                      QSize defaultSize, QSize screen)
{
    // Width and height are those of the window without the desktop's frame,
    // left and top those of the frame, which is how Qt sets them back.
    const int width = profile.readInt(section, QStringLiteral("Width"), defaultSize.width());
    const int height = profile.readInt(section, QStringLiteral("Height"), defaultSize.height());
    // Read before the resize, so that the later comparison is with the place the window had on
    // entry.
    const QPoint current = window.pos();
    const int left = profile.readInt(section, QStringLiteral("Left"), current.x());
    const int top = profile.readInt(section, QStringLiteral("Top"), current.y());

    const QRect placed = clampPlacement(QRect(left, top, width, height), screen);
    window.resize(placed.size());
    if (placed.topLeft() != current)
        window.move(placed.topLeft());
}

void savePlacement(const QWidget& window, const Profile& profile, const QString& section)
{
    profile.writeInt(section, QStringLiteral("Width"), window.width());
    profile.writeInt(section, QStringLiteral("Height"), window.height());
    // x() and y() count the frame, as move() does, so saving and restoring do not shift the
    // window.
    profile.writeInt(section, QStringLiteral("Left"), window.x());
    profile.writeInt(section, QStringLiteral("Top"), window.y());
}
