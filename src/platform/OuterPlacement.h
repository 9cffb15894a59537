#pragma once

#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

// The program's placement rules speak of a window's outer rectangle, frame
// included, while a window is given its client rectangle.  The window
// manager frames a window only once it is shown, so a placement is a rule
// that makes the outer rectangle for a frame:
// - it is applied at once, with the frame the window has or can expect
//   (expectedFrameMargins);
// - it is applied again when the window is shown, moves, resizes, is
//   activated or exposed and its own frame is then another than the one the
//   rule was last applied with: once when the window manager has framed it,
//   and again whenever its frame changes.  Never while the window is
//   minimised, maximised or full screen, nor while it is not framed yet.
// A window placed with the frame it then gets is not touched again.
//
// A rule whose outer top-left is where the window's frame is now only
// resizes the window, so a position the desktop chose stays its choice.
using OuterRule = std::function<QRect(const QMargins& frame)>;

// Places `window` by `rule`, which replaces the rule it had.
void placeOuter(QWidget& window, OuterRule rule);

// The outer rectangle of `window` now: its client rectangle and the frame its
// placement was last applied with; for a window never placed by a rule, the
// frame it has now (none before it is framed).
QRect outerGeometry(const QWidget& window);
