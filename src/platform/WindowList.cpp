#include "platform/WindowList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

void followFocusFromStart()
{
    windowList().followFocus();
}

} // namespace

// The list starts following the focus as soon as the application object
// exists, so that no activation is missed.
Q_COREAPP_STARTUP_FUNCTION(followFocusFromStart)

bool WindowList::isProgramWindow(const QWidget* widget)
{
    if (!widget || !widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:   // pop-up menus, tool tips, splash screens, the desktop, foreign windows
        return false;
    }
}

QList<QWidget*> WindowList::windows()
{
    refresh();
    QList<QWidget*> result;
    result.reserve(qsizetype(order_.size()));
    for (const QPointer<QWidget>& window : order_)
        result << window.data();
    return result;
}

int WindowList::count()
{
    refresh();
    return int(order_.size());
}

void WindowList::activated(QWidget* window)
{
    if (!isProgramWindow(window))
        return;
    const auto found = std::find(order_.begin(), order_.end(), window);
    if (found != order_.end())
        order_.erase(found);
    order_.insert(order_.begin(), QPointer<QWidget>(window));
}

void WindowList::created(QWidget* window)
{
    if (!isProgramWindow(window))
        return;
    if (std::find(order_.begin(), order_.end(), window) == order_.end())
        order_.emplace_back(window);
}

void WindowList::followFocus()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || following_)
        return;
    following_ = true;
    connect(application, &QGuiApplication::focusWindowChanged, this, &WindowList::focusWindowChanged);
    // Should the application object go (tests make one per run), follow the next one.
    connect(application, &QObject::destroyed, this, [this] { following_ = false; });
    if (QWindow* focused = QGuiApplication::focusWindow())
        focusWindowChanged(focused);
}

void WindowList::focusWindowChanged(QWindow* window)
{
    if (!window)
        return;   // the focus went to another program
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels) {
        if (widget->windowHandle() == window) {
            activated(widget);
            return;
        }
    }
}

void WindowList::refresh()
{
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [](const QPointer<QWidget>& window) { return !isProgramWindow(window.data()); }),
                 order_.end());
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels)
        created(widget);
}

WindowList& windowList()
{
    // Never destroyed: windows may still ask for it while the program ends.
    static WindowList* const list = [] {
        auto* made = new WindowList;
        made->followFocus();
        return made;
    }();
    return *list;
}
