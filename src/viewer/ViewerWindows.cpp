/*
 * Lists, closes and arranges the program's top windows by way of the window list and the screen's
 * work area. The arranging functions work out an outer rectangle for each window and pass it to
 * placeOuter() inside a callback.
 */
#include "viewer/ViewerWindows.h"

#include "platform/OuterPlacement.h"
#include "platform/Screen.h"
#include "platform/WindowFrame.h"
#include "platform/WindowList.h"
#include "viewer/ViewerFit.h"

#include <QMetaObject>
#include <QStyle>
#include <QWidget>

QList<QWidget*> windowsInFocusOrder(const QMetaObject& kind, QWidget& used)
{
    // Using the window's menu gave it the focus.
    windowList().activated(&used);
    QList<QWidget*> windows;
    for (QWidget* window : windowList().windows()) {
        // cast() gives null for a window of another class and accepts subclasses of `kind`.
        if (kind.cast(window))
            windows << window;
    }
    return windows;
}

void closeWindowsOfKind(const QMetaObject& kind)
{
    // A window may destroy itself once it has closed: the list is taken first.
    const QList<QWidget*> windows = windowList().windows();
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        // A window can refuse to close, so some may still be open afterwards.
        if (kind.cast(*window))
            (*window)->close();
    }
}

void placeOnWorkArea(QWidget& window, const QRect& outer)
{
    const QRect workArea = screenWorkArea();
    // Captured by value, since the callback can be called again after this function has returned.
    placeOuter(window, [outer, workArea](const QMargins&) { return viewerfit::keepOnWorkArea(outer, workArea); });
}

void tileWindows(const QList<QWidget*>& windows, TileRule place)
{
    // Counts all windows in the program's list, not just `windows`: for three viewers among four
    // windows, W is 4 while k runs from 0 to 2.
    const int W = windowList().count();
    const QRect area = screenWorkArea();
    int k = 0;
    for (QWidget* window : windows) {
        // Only these three states are cleared; other flags, such as the active one, stay.
        window->setWindowState(window->windowState()
                               & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        // The rule counts from (0, 0): on a work area starting at (0, 30), the tile at (0, 0) goes
        // to (0, 30).
        placeOnWorkArea(*window, place(area.size(), W, k++).translated(area.topLeft()));
    }
}

int captionStep(const QWidget& window)
{
    const QMargins frame = expectedFrameMargins(window);
    // A frame of 28 above and 4 below gives a step of 32; a sum of 0 means there is no frame to
    // measure.
    const int decoration = frame.top() + frame.bottom();
    if (decoration > 0)
        return decoration;
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

void cascadeWindows(const QList<QWidget*>& windows, int step, const std::function<void(QWidget&)>& fit)
{
    const QRect area = screenWorkArea();
    int k = 0;
    for (QWidget* window : windows) {
        // Cut rather than moved: a window as wide as the area keeps its
        // corner until `fit` gives it its own size.
        const QRect corner(area.topLeft() + viewerfit::cascadePosition(k++, step), outerGeometry(*window).size());
        placeOuter(*window, [corner, area](const QMargins&) { return viewerfit::cutAtWorkArea(corner, area); });
        fit(*window);
        window->raise();
    }
}
