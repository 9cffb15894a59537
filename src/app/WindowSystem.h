#pragma once

#include <QByteArray>

#include <vector>

// What the session says about its displays, read before the program connects
// to one.
struct DisplaySession {
    QByteArray platformAsked;   // QT_QPA_PLATFORM: the user's own choice of Qt's window system
    QByteArray waylandDisplay;  // WAYLAND_DISPLAY
    QByteArray x11Display;      // DISPLAY: an X server, Xwayland in a Wayland session
    QByteArray sessionType;     // XDG_SESSION_TYPE: "wayland", "x11", "tty", ...
    bool platformArgument = false;  // -platform on the command line (Qt's own option)

    // The variables of this process and its command line.
    static DisplaySession current(int argc, char** argv);
};

// The window system the program asks Qt for, or empty to leave Qt its own
// choice.  The program places its windows itself (the remembered main
// window, the file list window at the screen's edge, cascaded and tiled
// viewers, the slide show), which a Wayland client may not do: in a Wayland
// session that also offers an X server (Xwayland) it runs as an X client
// ("xcb").  A choice the user made (QT_QPA_PLATFORM, -platform) stands, and
// a Wayland session without Xwayland is left to Qt.
QByteArray windowSystemFor(const DisplaySession& session);

// The program's command line with the window system it asks Qt for in front
// of the user's arguments (Qt takes its options out before the program reads
// them).  The environment is left alone, so the programs started from
// Zelvora (the file manager, associated programs) follow the session's own
// choice.  The list points into `argv` and into its own storage: keep it as
// long as the application.
class CommandLineForQt {
public:
    CommandLineForQt(int argc, char** argv, const QByteArray& windowSystem);
    CommandLineForQt(const CommandLineForQt&) = delete;
    CommandLineForQt& operator=(const CommandLineForQt&) = delete;

    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }

private:
    QByteArray option_ = "-platform";
    QByteArray windowSystem_;
    std::vector<char*> pointers_;
    int argc_ = 0;
};
