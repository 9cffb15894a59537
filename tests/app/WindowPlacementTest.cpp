#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, ClampKeepsTheWindowOnTheScreen)
{
    struct Case {
        const char* label;
        QRect stored;
        QSize screen;
        QRect expected;
    };
    const Case cases[] = {
        {"fits as stored", {10, 20, 640, 480}, {1024, 768}, {10, 20, 640, 480}},
        {"left past the right edge", {2000, 0, 640, 480}, {1024, 768}, {384, 0, 640, 480}},
        {"top past the bottom edge", {0, 700, 640, 480}, {1024, 768}, {0, 288, 640, 480}},
        {"wider and taller than the screen", {50, 60, 2000, 1000}, {1024, 768}, {0, 0, 1024, 768}},
        {"negative positions stay", {-30, -40, 640, 480}, {1024, 768}, {-30, -40, 640, 480}},
        {"exactly at the edge stays", {384, 288, 640, 480}, {1024, 768}, {384, 288, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(clampPlacement(c.stored, c.screen), c.expected);
    }
}

} // namespace
