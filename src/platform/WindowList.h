#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;
class QWindow;

// The program's list of its own top-level windows, the most recently focused
// first.  The list follows the application's focus window; a window that has
// never had the focus comes after those that have, in the order the list
// first saw it.
//
// "Windows of the program" are its top-level widgets of the window kinds
// (main window, tool and dialog windows), shown or hidden; menus, tool tips
// and other pop-ups are not windows in this sense.
class WindowList : public QObject {
    Q_OBJECT
public:
    // Whether `widget` is one of the program's windows.
    static bool isProgramWindow(const QWidget* widget);

    // The windows that exist now, the most recently focused first.
    QList<QWidget*> windows();
    // How many windows of the program exist now, shown or hidden.
    int count();

    // `window` got the focus: it moves to the front.
    void activated(QWidget* window);
    // `window` was just made: it joins the list at the end.
    void created(QWidget* window);

    // Follows the focus window of the application (done once, at start).
    void followFocus();

private:
    void focusWindowChanged(QWindow* window);
    // Drops windows that are gone and adds those not seen yet.
    void refresh();

    std::vector<QPointer<QWidget>> order_;
    bool following_ = false;
};

// The program's one list.
WindowList& windowList();
