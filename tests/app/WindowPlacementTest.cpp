/*
 * Checks how a window's stored rectangle is brought onto the screen, and how a new window is set
 * against the right edge. The first test compares plain rectangles from clampPlacement; the second
 * places real widgets, with FakeFrames supplying the frames.
 */
#include "platform/WindowPlacement.h"
#include "support/FakeFrames.h"
#include "support/GeometryPrinting.h"

#include <QWidget>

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
    // The size is cut to the screen first, then the position is lowered until the far edges fit:
    // 1024 - 640 = 384 and 768 - 480 = 288. There is no lower limit, so negative positions remain.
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

TEST(WindowPlacement, AtTheRightEdgeTheFrameEndsWithTheScreen)
{
    // 251 x 327 inside, with borders of 1 and a title bar of 23: 253 x 352
    // outside, so the frame's left edge is at 1024 - 253 = 771.  A new
    // window's frame starts at the top, 0.
    const QMargins frame(1, 24, 1, 1);
    const QRect outer(771, 0, 253, 352);
    const struct {
        const char* what;
        bool framedBeforehand;   // another window of the program shows the frame
    } cases[] = {{"frame known only after showing", false}, {"frame learnt from another window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFrames frames;
        QWidget other;
        if (c.framedBeforehand) {
            other.show();
            frames.frame(other, frame);
        }
        QWidget window;
        window.resize(251, 327);
        // Called before show(), when the window has no frame of its own to measure.
        placeAtRightEdge(window, QSize(1024, 768));
        window.show();
        if (c.framedBeforehand)
            EXPECT_EQ(window.geometry().marginsAdded(frame), outer) << "before its own frame is known";
        // In the first case the window must now move to make room for its frame; in the second it
        // must stay where it is.
        frames.frame(window, frame);
        EXPECT_EQ(window.geometry().marginsAdded(frame), outer);
    }
}

} // namespace
