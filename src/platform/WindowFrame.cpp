#include "platform/WindowFrame.h"

#include "platform/WindowList.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

std::function<QMargins(const QWidget&)>& framesForTesting()
{
    static std::function<QMargins(const QWidget&)> frames;
    return frames;
}

bool frameless(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

} // namespace

QMargins frameMargins(const QWidget& window)
{
    if (!window.isWindow() || !window.isVisible() || frameless(window))
        return {};
    if (framesForTesting())
        return framesForTesting()(window);
    // The window's own report (QWidget::frameGeometry keeps the first frame
    // it saw, which may be one the window manager has replaced since).  Asked
    // before the window manager has taken the window over, the platform may
    // measure a frame that is not there yet, with sides below zero: a window
    // is framed when it is exposed, and a frame has no negative sides.
    const QWindow* handle = window.windowHandle();
    if (!handle || !handle->isExposed())
        return {};
    const QMargins frame = handle->frameMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return {};
    return frame;
}

QMargins expectedFrameMargins(const QWidget& window)
{
    if (frameless(window))
        return {};
    const QMargins own = frameMargins(window);
    if (!own.isNull())
        return own;
    QMargins anyKind;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !WindowList::isProgramWindow(other))
            continue;
        const QMargins frame = frameMargins(*other);
        if (frame.isNull())
            continue;
        if (other->windowType() == window.windowType())
            return frame;
        if (anyKind.isNull())
            anyKind = frame;
    }
    return anyKind;
}

void setFrameMarginsForTesting(std::function<QMargins(const QWidget&)> frames)
{
    framesForTesting() = std::move(frames);
}
