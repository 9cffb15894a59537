#pragma once

#include <QMargins>
#include <QSize>
#include <QString>

#include <memory>
#include <string>

// An X server of the test's own (Xvfb) with a real window manager on it
// (openbox), so that windows get the frames, title bars and placement of a
// desktop, and panels reserve their edges of the screen (openbox's margins
// stand in for them: they shrink the work area the desktop announces).
//
// Started before the QApplication, which then runs on it; the server takes
// a display number nobody uses.  Both end with this object, and with the
// test process should it die.
class RealDesktop {
public:
    struct Setup {
        QSize screen{800, 600};
        QMargins panels;   // the edges panels keep: left, top, right, bottom
    };

    // Starts the server and the window manager.  Null, with the reason in
    // `whyNot`, when Xvfb or openbox is not installed or does not start.
    static std::unique_ptr<RealDesktop> start(const Setup& setup, std::string& whyNot);
    ~RealDesktop();
    RealDesktop(const RealDesktop&) = delete;
    RealDesktop& operator=(const RealDesktop&) = delete;

    // The display's name, ":N".
    QString display() const { return display_; }

private:
    RealDesktop() = default;

    QString display_;
    int server_ = -1;          // process ids
    int windowManager_ = -1;
    QString folder_;           // the window manager's configuration
};

// What the tests of a program on a real desktop need to know: the reason
// they skip when no real desktop could be started (empty when one runs).
std::string& realDesktopMissing();
