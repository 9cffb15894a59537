/*
 * Chooses Qt's window system from the environment and the command line, then builds the argument
 * list that carries the choice to the application object.
 */
#include "app/WindowSystem.h"

#include <QtGlobal>

#include <cstring>

DisplaySession DisplaySession::current(int argc, char** argv)
{
    DisplaySession session;
    session.platformAsked = qgetenv("QT_QPA_PLATFORM");
    session.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    session.x11Display = qgetenv("DISPLAY");
    session.sessionType = qgetenv("XDG_SESSION_TYPE");
    // Qt reads its options with one dash or two.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            session.platformArgument = true;
    }
    return session;
}

QByteArray windowSystemFor(const DisplaySession& session)
{
    if (!session.platformAsked.isEmpty() || session.platformArgument)
        return {};
    // Either sign is enough, as a session may set only one of the two variables.
    const bool wayland = !session.waylandDisplay.isEmpty() || session.sessionType == "wayland";
    if (wayland && !session.x11Display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

CommandLineForQt::CommandLineForQt(int argc, char** argv, const QByteArray& windowSystem)
    : windowSystem_(windowSystem)
{
    for (int i = 0; i < argc; ++i) {
        pointers_.push_back(argv[i]);
        // With "xcb", the arguments prog a.jpg become prog -platform xcb a.jpg; an empty choice
        // adds nothing.
        if (i == 0 && !windowSystem_.isEmpty()) {
            pointers_.push_back(option_.data());
            pointers_.push_back(windowSystem_.data());
        }
    }
    // Counted before the null is added, because argc does not include the terminator of argv.
    argc_ = static_cast<int>(pointers_.size());
    pointers_.push_back(nullptr);
}
