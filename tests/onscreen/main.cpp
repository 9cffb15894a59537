#include "app/Application.h"
#include "support/RealDesktop.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// The tests of this binary run the program's windows on an X server of
// their own with openbox, on an 800 x 600 screen where panels keep the top
// 40 and the right 30 pixels: the work area is 0,40 770 x 560.  Without
// Xvfb or openbox they skip, saying why.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<RealDesktop> desktop;
    if (GTEST_FLAG_GET(list_tests)) {
        realDesktopMissing() = "only listing the tests";
    } else {
        RealDesktop::Setup setup;
        setup.screen = QSize(800, 600);
        setup.panels = QMargins(0, 40, 30, 0);
        desktop = RealDesktop::start(setup, realDesktopMissing());
    }
    if (desktop) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", desktop->display().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        ZelvoraApplication app(argc, argv);
        setUpApplication(app);
        result = RUN_ALL_TESTS();
    }   // the application leaves the display before the display goes
    return result;
}
