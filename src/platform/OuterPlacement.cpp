#include "platform/OuterPlacement.h"

#include "platform/WindowFrame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

const char* const kPlacementName = "zelvora-outer-placement";

// The rule of one window, kept as a child of the window; it watches the
// window for the moment its frame is known or changes.
class Placement : public QObject {
public:
    explicit Placement(QWidget& window)
        : QObject(&window)
        , window_(window)
    {
        setObjectName(QLatin1String(kPlacementName));
        window_.installEventFilter(this);
    }

    void place(OuterRule rule)
    {
        rule_ = std::move(rule);
        apply(expectedFrameMargins(window_));
    }

    // The frame the rule was last applied with.
    QMargins frame() const { return frame_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            watchNativeWindow();
            applyAgainIfTheFrameChanged();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ActivationChange:
        case QEvent::WindowStateChange:
        case QEvent::Expose:
            applyAgainIfTheFrameChanged();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The window manager's first drawing of a framed window comes as an
    // exposure of the native window, which the widget does not see.
    void watchNativeWindow()
    {
        QWindow* handle = window_.windowHandle();
        if (handle == nativeWindow_)
            return;
        if (nativeWindow_)
            nativeWindow_->removeEventFilter(this);
        nativeWindow_ = handle;
        if (nativeWindow_)
            nativeWindow_->installEventFilter(this);
    }

    void applyAgainIfTheFrameChanged()
    {
        if (!rule_ || applying_ || !window_.isVisible())
            return;
        if (window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        // Only the window's own frame counts here: a window shown again is
        // not framed yet for a moment, and what another window's frame
        // suggests then must not undo where the user has put it since.
        const QMargins frame = frameMargins(window_);
        if (!frame.isNull() && frame != frame_)
            apply(frame);
    }

    void apply(const QMargins& frame)
    {
        applying_ = true;
        frame_ = frame;
        const QRect outer = rule_(frame);
        const QRect client = outer.marginsRemoved(frame);
        const QPoint frameCorner = window_.geometry().topLeft() - QPoint(frame.left(), frame.top());
        if (outer.topLeft() == frameCorner)
            window_.resize(client.size());
        else
            window_.setGeometry(client);
        applying_ = false;
    }

    QWidget& window_;
    OuterRule rule_;
    QMargins frame_;
    bool applying_ = false;
    QPointer<QWindow> nativeWindow_;
};

Placement* placementOf(const QWidget& window)
{
    for (QObject* child : window.children()) {
        if (child->objectName() == QLatin1String(kPlacementName))
            return dynamic_cast<Placement*>(child);
    }
    return nullptr;
}

} // namespace

void placeOuter(QWidget& window, OuterRule rule)
{
    Placement* placement = placementOf(window);
    if (!placement)
        placement = new Placement(window);
    placement->place(std::move(rule));
}

QRect outerGeometry(const QWidget& window)
{
    const Placement* placement = placementOf(window);
    const QMargins frame = placement ? placement->frame() : frameMargins(window);
    return window.geometry().marginsAdded(frame);
}
