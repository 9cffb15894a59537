#pragma once

#include <QMargins>
#include <QPointer>

#include <utility>
#include <vector>

class QWidget;

// Stands in for the window manager: a window has a frame only once the test
// has framed it, and has it while it is shown.  Framing reports the frame to
// the window the way the window manager's configure notice does, with a move
// event.  The real frames come back when this object goes.
class FakeFrames {
public:
    FakeFrames();
    ~FakeFrames();
    FakeFrames(const FakeFrames&) = delete;
    FakeFrames& operator=(const FakeFrames&) = delete;

    // From now on `window` has `frame` around it whenever it is shown.
    void frame(QWidget& window, QMargins frame);
    // Every window shown from now on is framed with `frame` as soon as it is
    // shown, as the offscreen platform does with its own frames.
    void frameEveryWindow(QMargins frame);

    QMargins of(const QWidget& window) const;

private:
    std::vector<std::pair<QPointer<QWidget>, QMargins>> frames_;
    QMargins everyWindow_;
};
