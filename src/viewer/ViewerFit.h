#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// The arithmetic of the viewer window, apart from any widget: how a window is
// fitted to its picture, the zoom steps and their caption, and where the
// arrange commands put each window.
//
// Sizes: the "client" area is the part under the menu bar inside the frame,
// where the picture is; "outer" sizes are those of the whole window, frame
// and menu bar included.

namespace viewerfit {

// The design size of the empty picture control, and the smallest outer width
// of a viewer window.
inline constexpr QSize kEmptyPictureSize{235, 146};
inline constexpr int kMinimumOuterWidth = 243;

// Where a new viewer window starts, before it is fitted: left 294, top 118,
// outer size 243 x 192.
inline constexpr QRect kInitialOuterGeometry{294, 118, 243, 192};

struct FitInput {
    QSize screen;          // SW x SH, the whole screen
    QRect workArea;        // the part of the screen the desktop leaves to windows
    QSize picture;         // IW x IH, the current size of the picture control
    QRect outer;           // the window's outer geometry now
    QMargins frame;        // the window manager's frame around the client area (not the menu bar)
    int clientWidth = 0;   // the client width now
    // The menu bar's height when the client area is `width` wide (a menu bar
    // may take more lines when the window gets narrower).
    std::function<int(int width)> menuBarHeight;
};

// The outer geometry that fits the window to its picture:
// 1. If SH < IH: top := 0 and client height := SH.  Otherwise client height
//    := IH, and if top + outer height > SH then top := SH - outer height.
// 2. If SW < IW: left := 0 and client width := SW.  Otherwise client width
//    := IW, and if left + outer width > SW then left := SW - outer width.
//    The outer height stays; the menu bar takes the height it needs at the
//    new width, and the client area what is left.
// 3. If the client height is now larger than IH, client height := IH.
// 4. An outer width below 243 becomes 243.
QRect formFit(const FitInput& input);

// `outer` moved, and cut where it is larger, so that it lies inside
// `workArea`: the frame's title bar and edges stay where the user can reach
// them.  Cut, the client area scrolls.
QRect keepOnWorkArea(const QRect& outer, const QRect& workArea);

// `outer` with its top-left corner kept and cut at the right and bottom
// edges of `workArea` where it reaches past them; a corner outside the work
// area is moved onto it as keepOnWorkArea does.
QRect cutAtWorkArea(const QRect& outer, const QRect& workArea);

// Where a viewer goes for its picture: fitted as formFit says, then kept
// on the work area.  (The fitting alone leaves a window whose picture is
// about as tall as the screen with its title bar above the screen, and one
// as wide as the screen with its frame past the screen's edges.)
QRect fitOnWorkArea(const FitInput& input);

// --- zoom ---

inline constexpr int kZoomStep = 20;
inline constexpr int kMinimumZoom = 20;
inline constexpr int kZoomLimit = 1000;   // the first zoom that is refused

// The next zoom up or down from `percent`; nullopt when there is none
// (980 % cannot grow, 20 % cannot shrink).
std::optional<int> zoomIn(int percent);
std::optional<int> zoomOut(int percent);

// The picture's size at `percent`, each side rounded to the nearest pixel.
QSize zoomedSize(QSize picture, int percent);

// "100%", " 80%": the number right-aligned in three places, then "%".
QString zoomCaption(int percent);
// The zoom a caption shows: its first three characters, leading blanks
// removed, as a number (0 when they are no number).
int zoomFromCaption(const QString& caption);

// --- arranging ---
//
// The viewers are arranged on an area of the screen, the work area that the
// desktop's panels leave (the whole screen on a desktop without panels); the
// rectangles below are counted from the area's top-left corner.

// W counts every window of the program; the main window and the file list
// window always exist, so W - 2 windows share the area.
int tileShare(int areaLength, int windowCount);

// Viewer k (0 first) side by side on an area of size `area`: at its top,
// as high as it is, each trunc(width / (W - 2)) wide.
QRect tileSideBySide(QSize area, int windowCount, int k);
// Viewer k one above the other: at the area's left, as wide as it is, each
// trunc(height / (W - 2)) high.
QRect tileAboveEachOther(QSize area, int windowCount, int k);
// The top-left corner of viewer k when cascading: 32 pixels further right
// and one title bar (with its frame) further down than the one before.
QPoint cascadePosition(int k, int captionStep);

} // namespace viewerfit
