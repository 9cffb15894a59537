/*
 * Places windows by their outer rectangle, frame included, and checks the inner geometry that
 * follows. A rule given to placeOuter returns the outer rectangle for given margins, and
 * FakeFrames hands a window its margins on demand, so each test decides when the frame arrives.
 * The order of placing, showing, framing and moving by hand is what the cases vary. The last test
 * turns to expectedFrameMargins, which foretells the frame of a window not yet shown.
 */
#include "platform/OuterPlacement.h"
#include "platform/WindowFrame.h"
#include "support/FakeFrames.h"
#include "support/GeometryPrinting.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Borders of 1 and a title bar of 23.
constexpr QMargins kFrame(1, 24, 1, 1);

OuterRule fixed(QRect outer)
{
    // Captured by value, since the rule is called again when a frame arrives later. It ignores the
    // margins, so the outer rectangle stays the same whatever the frame.
    return [outer](const QMargins&) { return outer; };
}

TEST(OuterPlacement, AWindowPlacedBeforeItIsFramedGetsItsOuterRectangleOnceFramed)
{
    FakeFrames frames;
    QWidget window;
    placeOuter(window, fixed(QRect(100, 50, 300, 200)));
    window.show();
    EXPECT_EQ(window.geometry(), QRect(100, 50, 300, 200)) << "no frame known yet";
    frames.frame(window, kFrame);
    // The margins come off the outer rectangle: 100 + 1, 50 + 24, 300 - 1 - 1 and 200 - 24 - 1.
    EXPECT_EQ(window.geometry(), QRect(101, 74, 298, 175));
    // Another frame later (another desktop theme): placed again.
    frames.frame(window, QMargins(4, 30, 4, 4));
    // Worked out from the outer rectangle again, not from the geometry above: 100 + 4, 50 + 30,
    // 300 - 8 and 200 - 34.
    EXPECT_EQ(window.geometry(), QRect(104, 80, 292, 166));
}

TEST(OuterPlacement, AWindowOfTheProgramAlreadyFramedTellsTheFrameBeforehand)
{
    FakeFrames frames;
    QWidget framed;
    framed.show();
    frames.frame(framed, kFrame);
    QWidget window;
    placeOuter(window, fixed(QRect(100, 50, 300, 200)));
    // The window has neither been shown nor framed here; its margins can only come from the other
    // window.
    EXPECT_EQ(window.geometry(), QRect(101, 74, 298, 175));
    EXPECT_EQ(outerGeometry(window), QRect(100, 50, 300, 200));
}

TEST(OuterPlacement, WhatTheUserDoesAfterwardsStaysWhileTheFrameStays)
{
    FakeFrames frames;
    QWidget window;
    placeOuter(window, fixed(QRect(100, 50, 300, 200)));
    window.show();
    frames.frame(window, kFrame);
    window.setGeometry(400, 300, 500, 400);   // dragged and resized
    frames.frame(window, kFrame);             // the same frame reported again
    EXPECT_EQ(window.geometry(), QRect(400, 300, 500, 400));
}

TEST(OuterPlacement, AWindowShownAgainKeepsWhereTheUserPutIt)
{
    FakeFrames frames;
    QWidget other;   // a window of the program with a frame of another kind
    other.show();
    frames.frame(other, QMargins(4, 30, 4, 4));
    QWidget window;
    placeOuter(window, fixed(QRect(100, 50, 300, 200)));
    window.show();
    frames.frame(window, kFrame);
    ASSERT_EQ(window.geometry(), QRect(101, 74, 298, 175));
    window.setGeometry(400, 300, 500, 400);   // dragged and resized
    window.hide();
    // Empty margins followed by the old ones are two changes of frame, yet neither may bring the
    // rule's rectangle back.
    frames.frame(window, QMargins());   // shown again: not framed for a moment
    window.show();
    EXPECT_EQ(window.geometry(), QRect(400, 300, 500, 400));
    frames.frame(window, kFrame);
    EXPECT_EQ(window.geometry(), QRect(400, 300, 500, 400));
}

TEST(OuterPlacement, AMaximisedWindowIsLeftAlone)
{
    FakeFrames frames;
    QWidget window;
    placeOuter(window, fixed(QRect(100, 50, 300, 200)));
    window.showMaximized();
    const QRect maximised = window.geometry();
    frames.frame(window, kFrame);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.geometry(), maximised);
}

TEST(OuterPlacement, ARuleThatKeepsTheFramesCornerLeavesThePositionToTheDesktop)
{
    FakeFrames frames;
    QWidget window;
    placeOuter(window, [&window](const QMargins& frame) {
        // Taking the margins off the present corner cancels the inset added when placing: x - 1 +
        // 1 and y - 24 + 24. Only the size changes, to 298 by 175.
        return QRect(window.geometry().topLeft() - QPoint(frame.left(), frame.top()), QSize(300, 200));
    });
    window.show();
    frames.frame(window, kFrame);
    EXPECT_EQ(window.size(), QSize(298, 175));
    // Qt sets this attribute once a window has an explicit position. It must stay unset for the
    // window system to go on choosing the place.
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
}

TEST(WindowFrame, TheExpectedFrameIsThatOfAFramedWindowOfTheSameKind)
{
    const QMargins dialogFrame(3, 30, 3, 3);
    const struct {
        const char* what;
        bool windowFramed;   // a shown main-kind window with kFrame
        bool dialogFramed;   // a shown dialog with dialogFrame
        Qt::WindowFlags newWindow;
        QMargins expected;
    } cases[] = {
        {"a window like the framed window", true, true, Qt::Window, kFrame},
        {"a dialog like the framed dialog", true, true, Qt::Dialog, dialogFrame},
        {"no framed window of its kind: any framed one", false, true, Qt::Window, dialogFrame},
        {"nothing framed yet", false, false, Qt::Window, QMargins()},
        {"a frameless window", true, true, Qt::Window | Qt::FramelessWindowHint, QMargins()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFrames frames;
        QWidget window;
        QDialog dialog;
        QWidget hidden;   // framed once, hidden now: no frame to learn from
        hidden.show();
        frames.frame(hidden, QMargins(9, 9, 9, 9));
        hidden.hide();
        if (c.windowFramed) {
            window.show();
            frames.frame(window, kFrame);
        }
        if (c.dialogFramed) {
            dialog.show();
            frames.frame(dialog, dialogFrame);
        }
        // Never shown, so only its window flags can tell which kind of frame to expect.
        QWidget fresh(nullptr, c.newWindow);
        EXPECT_EQ(expectedFrameMargins(fresh), c.expected);
    }
}

} // namespace
