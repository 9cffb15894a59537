#pragma once

#include <QRect>
#include <QSize>

class Profile;
class QString;
class QWidget;

// Keeps a window's outer rectangle (frame included) on the screen: the size
// is cut to the screen's, and a window reaching past the right or bottom
// edge is moved back so that its frame ends at that edge.  Negative
// positions are left alone.
QRect clampPlacement(const QRect& stored, const QSize& screen);

// Restores a window's placement from its section of the settings file
// (keys Width, Height, Left, Top; defaults: the given size and the window's
// current position), clamped to the screen with the window's frame, and
// clamped again once the window manager has framed it (OuterPlacement.h).
// The window is only moved when the stored or clamped position differs from
// where it is, so a window without a stored position keeps the place the
// desktop gives it.
void restorePlacement(QWidget& window, const Profile& profile, const QString& section,
                      QSize defaultSize, QSize screen);

// Places `window` against the right edge of a screen of size `screen`: the
// left edge of its frame at the screen width less its width with the frame,
// once it is framed too.  The top of its frame stays.
void placeAtRightEdge(QWidget& window, QSize screen);

// Writes the window's Width, Height, Left and Top into its section.
void savePlacement(const QWidget& window, const Profile& profile, const QString& section);
