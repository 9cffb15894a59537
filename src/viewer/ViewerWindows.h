#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <functional>

struct QMetaObject;
class QWidget;

// The viewer windows together: found in the program's list of its windows,
// arranged on the screen and closed.  Where each one goes is the arithmetic
// of ViewerFit.h; these put the windows there.  A kind of window is named by
// its class's meta-object (TViewer::staticMetaObject).

// The program's windows of the class `kind`, the most recently focused
// first; `used`, the window whose menu was used, counts as focused now.
QList<QWidget*> windowsInFocusOrder(const QMetaObject& kind, QWidget& used);

// Closes every window of the class `kind`, from the last of the program's
// list of windows to the first.
void closeWindowsOfKind(const QMetaObject& kind);

// Places `window` by its outer rectangle, frame included (see
// OuterPlacement.h: applied again once the window manager has framed it),
// kept on the screen's work area.
void placeOnWorkArea(QWidget& window, const QRect& outer);

// A tiling: the outer rectangle of tile k (0 first) on an area of size
// `area`, counted from its top-left corner, when `windowCount` windows of
// the program exist.
using TileRule = QRect (*)(QSize area, int windowCount, int k);

// `windows`, in their order, each back to the normal state (not minimised,
// maximised or full screen) and into its tile of the screen's work area:
// the tiles touch, and none reaches under a panel.
void tileWindows(const QList<QWidget*>& windows, TileRule place);

// How far down each window of a cascade stands from the one before: the
// title bar and frame the window manager draws around `window`; without a
// window manager, the height of a title bar in the style.
int captionStep(const QWidget& window);

// `windows`, in their order, cascaded `step` apart from the work area's
// top-left corner: each is put at its corner with the size it has (cut at
// the work area's edges), then `fit` (which may size and move it), then
// brought to the front, so the last one ends on top.
void cascadeWindows(const QList<QWidget*>& windows, int step, const std::function<void(QWidget&)>& fit);
