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
    // it saw, which may be one the window manager has replaced since).
    if (const QWindow* handle = window.windowHandle())
        return handle->frameMargins();
    return {};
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
