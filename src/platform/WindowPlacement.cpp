#include "platform/WindowPlacement.h"

#include "platform/OuterPlacement.h"
#include "platform/Profile.h"
#include "platform/SettingsTable.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <limits>

QRect clampPlacement(const QRect& stored, const QSize& screen)
{
    const int width = std::min(stored.width(), screen.width());
    const int height = std::min(stored.height(), screen.height());
    const int left = std::min(stored.x(), screen.width() - width);
    const int top = std::min(stored.y(), screen.height() - height);
    return QRect(left, top, width, height);
}

void restorePlacement(QWidget& window, const Profile& profile, const QString& section,
                      QSize defaultSize, QSize screen)
{
    // Width and height are those of the window without the desktop's frame,
    // left and top those of the frame, which is how Qt sets them back; the
    // clamp keeps the whole window, frame included, on the screen.
    const QSize size(profile.readInt(section, QString::fromLatin1(setting::kWidthKey), defaultSize.width()),
                     profile.readInt(section, QString::fromLatin1(setting::kHeightKey), defaultSize.height()));
    constexpr int kNotStored = std::numeric_limits<int>::min();
    const int storedLeft = profile.readInt(section, QString::fromLatin1(setting::kLeftKey), kNotStored);
    const int storedTop = profile.readInt(section, QString::fromLatin1(setting::kTopKey), kNotStored);
    // Where the window is before reading: where the program put it, or, for
    // a window it never placed, wherever the desktop puts its frame.
    const bool chosenByDesktop = !window.testAttribute(Qt::WA_Moved);
    const QPoint placedAt = outerGeometry(window).topLeft();

    placeOuter(window, [&window, size, storedLeft, storedTop, chosenByDesktop, placedAt,
                        screen](const QMargins& frame) {
        const QPoint current =
            chosenByDesktop ? window.geometry().topLeft() - QPoint(frame.left(), frame.top()) : placedAt;
        const QPoint corner(storedLeft == kNotStored ? current.x() : storedLeft,
                            storedTop == kNotStored ? current.y() : storedTop);
        return clampPlacement(QRect(corner, size.grownBy(frame)), screen);
    });
}

void placeAtRightEdge(QWidget& window, QSize screen)
{
    const QSize size = window.size();
    const int top = outerGeometry(window).top();
    placeOuter(window, [size, top, screen](const QMargins& frame) {
        const QSize outer = size.grownBy(frame);
        return QRect(QPoint(screen.width() - outer.width(), top), outer);
    });
}

void savePlacement(const QWidget& window, const Profile& profile, const QString& section)
{
    profile.writeInt(section, QString::fromLatin1(setting::kWidthKey), window.width());
    profile.writeInt(section, QString::fromLatin1(setting::kHeightKey), window.height());
    profile.writeInt(section, QString::fromLatin1(setting::kLeftKey), window.x());
    profile.writeInt(section, QString::fromLatin1(setting::kTopKey), window.y());
}
