#include "ViewerTestSupport.h"

#include "support/FakeFrames.h"
#include "support/GeometryPrinting.h"

#include <QAction>
#include <QMenuBar>
#include <QScrollArea>

#include <algorithm>
#include <ostream>

// The viewer's placement rules are about its outer rectangle, frame
// included, on a 1280 x 1024 screen.  The window manager frames a window only
// after it is shown; these tests play the window manager with made-up frames
// and check the outer rectangles against the numbers of the rules.

namespace {

// Borders of one pixel, a title bar of 23 above the top border.
constexpr QMargins kFrame(1, 24, 1, 1);
constexpr QSize kBigScreen(1280, 1024);

// How the viewer's frame becomes known.
enum class Arrival {
    FromTheMainWindow,   // the main window is framed alike: known before showing
    OnlyAfterShowing,    // no window of the program is framed yet
    DifferentFromMain,   // the main window's frame was no guide
};

std::ostream& operator<<(std::ostream& os, Arrival arrival)
{
    switch (arrival) {
    case Arrival::FromTheMainWindow:
        return os << "frame learnt from the main window";
    case Arrival::OnlyAfterShowing:
        return os << "frame known only after showing";
    case Arrival::DifferentFromMain:
        return os << "frame different from the main window's";
    }
    return os;
}

constexpr Arrival kArrivals[] = {Arrival::FromTheMainWindow, Arrival::OnlyAfterShowing, Arrival::DifferentFromMain};

class ViewerFrameTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        setScreenSizeForTesting(kBigScreen);
    }

    // The main window's frame before a viewer opens.
    void frameMainWindow(Arrival arrival)
    {
        switch (arrival) {
        case Arrival::FromTheMainWindow:
            frames.frame(*main, kFrame);
            break;
        case Arrival::OnlyAfterShowing:
            frames.frame(*main, QMargins());
            break;
        case Arrival::DifferentFromMain:
            frames.frame(*main, QMargins(4, 30, 4, 4));
            break;
        }
    }

    static QRect outer(const QWidget& window) { return window.geometry().marginsAdded(kFrame); }

    FakeFrames frames;
};

struct FitCase {
    const char* what;
    QSize picture;
    QPoint corner;      // expected outer top-left; a top of -1: the bottom edge on the screen's
    int outerWidth;     // expected outer width, frame included
    QSize clientArea;   // expected area under the menu bar; a height of 0: what the
                        // screen's height leaves below the frame and the menu bar
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.what;
}

class ViewerFitFrameTest : public ViewerFrameTest, public ::testing::WithParamInterface<FitCase> {
protected:
    // The frame adds 25 to the height: the title bar and borders.
    static QSize expectedClient(const FitCase& c, const TViewer& viewer)
    {
        if (c.clientArea.height() > 0)
            return c.clientArea;
        return QSize(c.clientArea.width(), kBigScreen.height() - 25 - viewer.menuBar()->height());
    }
    static QRect expectedOuter(const FitCase& c, const TViewer& viewer)
    {
        const int height = expectedClient(c, viewer).height() + viewer.menuBar()->height() + 25;
        const int top = c.corner.y() < 0 ? kBigScreen.height() - height : c.corner.y();
        return QRect(c.corner.x(), top, c.outerWidth, height);
    }
};

TEST_P(ViewerFitFrameTest, TheOuterRectangleFollowsTheFittingRules)
{
    const FitCase& c = GetParam();
    build({{QStringLiteral("p.jpg"), c.picture}});
    for (const Arrival arrival : kArrivals) {
        SCOPED_TRACE(::testing::PrintToString(arrival));
        frameMainWindow(arrival);
        TViewer* viewer = open(1);
        ASSERT_TRUE(viewer);
        if (arrival == Arrival::FromTheMainWindow) {
            // Already in place before its own frame is known.
            EXPECT_EQ(outer(*viewer), expectedOuter(c, *viewer));
        }
        frames.frame(*viewer, kFrame);
        EXPECT_EQ(viewer->ScrollBox->size(), expectedClient(c, *viewer));
        EXPECT_EQ(outer(*viewer), expectedOuter(c, *viewer));
        viewer->close();
    }
}

// The frame's outer rectangle stays on the screen, title bar and all: where
// the fitting rules would put it past an edge, it is brought back and, when
// larger than the screen, cut to the screen's size; the client area scrolls.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ViewerFitFrameTest,
    ::testing::Values(
        // Taller and wider than the screen: the whole screen, frame included.
        FitCase{"8000 x 6000", QSize(8000, 6000), QPoint(0, 0), 1280, QSize(1280 - 2, 0)},
        // Lower than the screen but too high with its menu bar and frame,
        // and wider: the whole screen too, not 20 pixels above it and one
        // past its right edge.
        FitCase{"2000 x 1000", QSize(2000, 1000), QPoint(0, 0), 1280, QSize(1280 - 2, 0)},
        // The smallest outer width, 243, frame included; the window stays
        // where a new viewer starts (294, 118).
        FitCase{"1 x 1", QSize(1, 1), QPoint(294, 118), 243, QSize(243 - 2, 1)},
        // Fits: the client area is the picture, the window where it started.
        FitCase{"640 x 480", QSize(640, 480), QPoint(294, 118), 640 + 2, QSize(640, 480)},
        // Too far right at 294: moved left until the frame's right edge meets
        // the screen's, 1280 - (1200 + 2) = 78.
        FitCase{"1200 x 300", QSize(1200, 300), QPoint(78, 118), 1200 + 2, QSize(1200, 300)},
        // Too low at 118: moved up until the frame's bottom edge meets the
        // screen's.
        FitCase{"640 x 900", QSize(640, 900), QPoint(294, -1), 640 + 2, QSize(640, 900)},
        // As tall as the screen with its frame and menu bar or taller: at the
        // top, as tall as the screen, the title bar on it.
        FitCase{"640 x 1000", QSize(640, 1000), QPoint(294, 0), 640 + 2, QSize(640, 0)},
        FitCase{"300 x 1024", QSize(300, 1024), QPoint(294, 0), 300 + 2, QSize(300, 0)}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return "case" + std::to_string(info.index); });

// Paging and zooming place the window by the same rules: it stays on the
// screen, frame included.
TEST_F(ViewerFrameTest, PagingAndZoomingKeepTheFrameOnTheScreen)
{
    build({{QStringLiteral("a.jpg"), QSize(640, 480)}, {QStringLiteral("b.jpg"), QSize(2000, 1000)}});
    frames.frame(*main, kFrame);
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    frames.frame(*viewer, kFrame);
    const int menu = viewer->menuBar()->height();
    EXPECT_EQ(outer(*viewer), QRect(294, 118, 642, 480 + menu + 25));

    viewer->NextImage->trigger();   // 2000 x 1000: the whole screen
    EXPECT_EQ(outer(*viewer), QRect(0, 0, 1280, 1024));
    viewer->PrevImage->trigger();   // back to 640 x 480, where the window is now
    EXPECT_EQ(outer(*viewer), QRect(0, 0, 642, 480 + menu + 25));

    // 200 %: 1280 x 960, as wide as the screen without the frame; the rules
    // would put the frame's left edge 2 pixels off the screen.  It fits in
    // height where the window is.
    for (int step = 0; step < 5; ++step)
        viewer->InCrement->trigger();
    ASSERT_EQ(viewer->zoom(), 200);
    EXPECT_EQ(outer(*viewer), QRect(0, 0, 1280, 960 + menu + 25));
}

// Where the desktop keeps a panel, the viewer stays in the rest of the
// screen: here a panel 30 high along the top.
TEST_F(ViewerFrameTest, TheWindowStaysInTheWorkArea)
{
    setWorkAreaForTesting(QRect(0, 30, 1280, 994));
    build({{QStringLiteral("a.jpg"), QSize(2000, 1000)}, {QStringLiteral("b.jpg"), QSize(640, 200)}});
    frames.frame(*main, kFrame);
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    frames.frame(*viewer, kFrame);
    EXPECT_EQ(outer(*viewer), QRect(0, 30, 1280, 994));
    viewer->NextImage->trigger();
    EXPECT_EQ(outer(*viewer), QRect(0, 30, 642, 200 + viewer->menuBar()->height() + 25));
    setWorkAreaForTesting(QRect());
}

// The outer rectangles of the viewers, left to right and top to bottom.
QList<QRect> outerRectangles(const QList<TViewer*>& viewers, QMargins frame)
{
    QList<QRect> rects;
    for (const TViewer* viewer : viewers)
        rects << viewer->geometry().marginsAdded(frame);
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
    });
    return rects;
}

TEST_F(ViewerFrameTest, TilingRightAfterOpeningGivesTheTilesOuterRectangles)
{
    // Main window, file list window and three viewers: W - 2 = 3 tiles,
    // 1280 / 3 = 426 wide or 1024 / 3 = 341 high.
    buildNumbered(3);
    const struct {
        const char* command;
        QList<QRect> tiles;
    } cases[] = {
        {"Tile1", {QRect(0, 0, 426, 1024), QRect(426, 0, 426, 1024), QRect(852, 0, 426, 1024)}},
        {"Tile2", {QRect(0, 0, 1280, 341), QRect(0, 341, 1280, 341), QRect(0, 682, 1280, 341)}},
    };
    for (const auto& c : cases) {
        for (const Arrival arrival : kArrivals) {
            SCOPED_TRACE(::testing::PrintToString(arrival) + " " + c.command);
            frameMainWindow(arrival);
            QList<TViewer*> viewers;
            for (int n = 1; n <= 3; ++n)
                viewers << open(n);
            // Arranged before any of them is framed.
            viewers.front()->items.value(QString::fromLatin1(c.command))->trigger();
            if (arrival == Arrival::FromTheMainWindow)
                EXPECT_EQ(outerRectangles(viewers, kFrame), c.tiles);
            for (TViewer* viewer : viewers)
                frames.frame(*viewer, kFrame);
            EXPECT_EQ(outerRectangles(viewers, kFrame), c.tiles);
            for (TViewer* viewer : viewers)
                viewer->close();
            settle();
        }
    }
}

TEST_F(ViewerFrameTest, OneViewerTiledTakesTheWholeScreenFrameIncluded)
{
    // A frame of the usual desktop theme: borders of 1, a title bar of 19,
    // a bottom handle of 5.  The client rectangle is what the frame leaves of
    // the screen: 1278 x 999.
    const QMargins theme(1, 20, 1, 5);
    buildNumbered(1);
    frames.frame(*main, theme);
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    viewer->Tile1->trigger();
    frames.frame(*viewer, theme);
    EXPECT_EQ(viewer->geometry(), QRect(1, 20, 1278, 999));
}

TEST_F(ViewerFrameTest, CascadeStepsByTheTitleBarAndFrame)
{
    // Each window one title bar and frame (25) lower and 32 further right.
    buildNumbered(3);
    frames.frame(*main, kFrame);
    QList<TViewer*> viewers;
    for (int n = 1; n <= 3; ++n) {
        viewers << open(n);
        frames.frame(*viewers.back(), kFrame);
    }
    viewers.front()->Cascade1->trigger();
    QList<QPoint> corners;
    for (const TViewer* viewer : viewers)
        corners << outer(*viewer).topLeft();
    std::sort(corners.begin(), corners.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    EXPECT_EQ(corners, QList<QPoint>({QPoint(0, 0), QPoint(32, 25), QPoint(64, 50)}));
}

} // namespace
