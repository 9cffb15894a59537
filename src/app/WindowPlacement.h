#pragma once

#include <QRect>
#include <QSize>

class Profile;
class QString;
class QWidget;

// Keeps a stored window placement on the screen: the size is cut to the
// screen's, and a window reaching past the right or bottom edge is moved
// back so that it ends at that edge.  Negative positions are left alone.
QRect clampPlacement(const QRect& stored, const QSize& screen);

// Restores a window's placement from its section of the settings file
// (keys Width, Height, Left, Top; defaults: the given size and the window's
// current position), clamped to the screen.  The window is only moved when
// the stored or clamped position differs from where it is, so a window
// without a stored position keeps the place the desktop gives it.
void restorePlacement(QWidget& window, const Profile& profile, const QString& section,
                      QSize defaultSize, QSize screen);

// Writes the window's Width, Height, Left and Top into its section.
void savePlacement(const QWidget& window, const Profile& profile, const QString& section);
