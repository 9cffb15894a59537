#pragma once

#include <QMargins>

#include <functional>

class QWidget;

// The frame the window manager draws around a top-level window (title bar and
// borders), as margins around the window's client rectangle.
//
// A window manager frames a window only once it is shown, and reports the
// frame a little later still; until then a window has no frame of its own.

// The frame `window` has now: zero while it is hidden or not framed yet, and
// for a window without a frame.
QMargins frameMargins(const QWidget& window);

// The frame `window` has, or will get once it is framed: its own when it has
// one; otherwise that of a shown, framed window of the program of the same
// kind (the window manager frames windows of one kind alike), or of any kind
// when there is none of the same.  Zero for a frameless window, and while no
// window of the program is framed.
QMargins expectedFrameMargins(const QWidget& window);

// Tests stand in for the window manager with this: `frames` gives the frame
// each window has now.  An empty function gives the real frames back.
void setFrameMarginsForTesting(std::function<QMargins(const QWidget&)> frames);
