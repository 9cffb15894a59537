#include "app/WindowSystem.h"

#include <gtest/gtest.h>

#include <map>

// The window system the program starts on, from the session's variables: an
// X client wherever a Wayland session offers Xwayland, so that the program
// can place its windows; the user's own choice and every other session are
// left to Qt.
namespace {

// Gives the session's variables back as they were.
class WindowSystemTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    static std::map<const char*, QByteArray> save()
    {
        std::map<const char*, QByteArray> values;
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_TYPE"})
            values[name] = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
        return values;
    }
    std::map<const char*, QByteArray> saved_ = save();
};

TEST(WindowSystem, XwaylandWhereAWaylandSessionOffersIt)
{
    const struct {
        const char* name;
        DisplaySession session;
        const char* expected;
    } cases[] = {
        {"GNOME or Plasma on Wayland", {"", "wayland-0", ":0", "wayland", false}, "xcb"},
        {"a compositor started by hand (no session type)", {"", "wayland-1", ":1", "", false}, "xcb"},
        {"Wayland session type, socket by default", {"", "", ":0", "wayland", false}, "xcb"},
        {"pure Wayland, no Xwayland", {"", "wayland-0", "", "wayland", false}, ""},
        {"the user chose Wayland", {"wayland", "wayland-0", ":0", "wayland", false}, ""},
        {"the user chose a list", {"wayland;xcb", "wayland-0", ":0", "wayland", false}, ""},
        {"the user chose X", {"xcb", "wayland-0", ":0", "wayland", false}, ""},
        {"-platform on the command line", {"", "wayland-0", ":0", "wayland", true}, ""},
        {"an X11 session", {"", "", ":0", "x11", false}, ""},
        {"X forwarded into a text console", {"", "", "localhost:10.0", "tty", false}, ""},
        {"no display at all", {"", "", "", "", false}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowSystemFor(c.session), QByteArray(c.expected)) << c.name;
}

// The variables are the process's own, and Qt's option counts with one dash
// or two, wherever it stands.
TEST_F(WindowSystemTest, SessionReadFromTheEnvironmentAndTheCommandLine)
{
    qputenv("QT_QPA_PLATFORM", "");
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    qputenv("DISPLAY", ":7");
    qputenv("XDG_SESSION_TYPE", "wayland");
    char program[] = "zelvora";
    char folder[] = "/tmp/pictures/";
    char platform[] = "--platform";
    char wayland[] = "wayland";
    char* plain[] = {program, folder, nullptr};
    char* asked[] = {program, folder, platform, wayland, nullptr};

    const DisplaySession session = DisplaySession::current(2, plain);
    EXPECT_EQ(session.waylandDisplay, "wayland-7");
    EXPECT_EQ(session.x11Display, ":7");
    EXPECT_EQ(session.sessionType, "wayland");
    EXPECT_EQ(windowSystemFor(session), "xcb");
    EXPECT_EQ(windowSystemFor(DisplaySession::current(4, asked)), "");
    qputenv("QT_QPA_PLATFORM", "wayland");
    EXPECT_EQ(windowSystemFor(DisplaySession::current(2, plain)), "");
}

// Qt's option goes in front of the user's arguments, which keep their order;
// the environment, which the programs started from Zelvora inherit, is not
// touched.
TEST_F(WindowSystemTest, CommandLineForQtPutsTheChoiceFirst)
{
    qputenv("QT_QPA_PLATFORM", "");
    char program[] = "zelvora";
    char folder[] = "/tmp/a b/";
    char size[] = "/150";
    char* argv[] = {program, folder, size, nullptr};

    CommandLineForQt xcb(3, argv, "xcb");
    ASSERT_EQ(xcb.argc(), 5);
    const char* expected[] = {"zelvora", "-platform", "xcb", "/tmp/a b/", "/150"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(xcb.argv()[i], expected[i]);
    EXPECT_EQ(xcb.argv()[5], nullptr);
    EXPECT_TRUE(qgetenv("QT_QPA_PLATFORM").isEmpty());

    CommandLineForQt left(3, argv, {});
    ASSERT_EQ(left.argc(), 3);
    EXPECT_STREQ(left.argv()[1], "/tmp/a b/");
}

} // namespace
