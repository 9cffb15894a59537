#include "support/FakeFrames.h"

#include "platform/WindowFrame.h"

#include <QCoreApplication>
#include <QMoveEvent>
#include <QWidget>

FakeFrames::FakeFrames()
{
    setFrameMarginsForTesting([this](const QWidget& window) { return of(window); });
}

FakeFrames::~FakeFrames()
{
    setFrameMarginsForTesting({});
}

void FakeFrames::frame(QWidget& window, QMargins frame)
{
    frames_.emplace_back(&window, frame);
    QMoveEvent notice(window.pos(), window.pos());
    QCoreApplication::sendEvent(&window, &notice);
}

void FakeFrames::frameEveryWindow(QMargins frame)
{
    everyWindow_ = frame;
}

QMargins FakeFrames::of(const QWidget& window) const
{
    // The latest framing counts; a window gone leaves no frame to a new one
    // made at its address.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        if (it->first.data() == &window)
            return it->second;
    }
    return everyWindow_;
}
