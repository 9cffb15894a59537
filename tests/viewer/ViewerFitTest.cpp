#include "imaging/NearestScale.h"
#include "support/GeometryPrinting.h"
#include "viewer/View.h"
#include "viewer/ViewerFit.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace viewerfit;

namespace {

// --- fitting ---

struct FitCase {
    const char* what;
    QSize screen;
    QSize picture;
    QRect outer;          // the window before fitting
    QMargins frame;
    QRect expected;       // outer geometry after fitting
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.what;
}

// A menu bar of one line, 19 pixels high, at any width.
int oneLineMenu(int)
{
    return 19;
}

class FormFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FormFitTable, GivesTheOuterGeometry)
{
    const FitCase& c = GetParam();
    FitInput input;
    input.screen = c.screen;
    input.picture = c.picture;
    input.outer = c.outer;
    input.frame = c.frame;
    input.clientWidth = c.outer.width() - c.frame.left() - c.frame.right();
    input.menuBarHeight = oneLineMenu;
    EXPECT_EQ(formFit(input), c.expected);
}

// Screen 1024 x 768; the frame adds 8 x 27 (borders of 4, caption 19), the
// menu bar 19.
const QSize kScreen(1024, 768);
const QMargins kFrame(4, 23, 4, 4);
const QRect kNew(294, 118, 243, 192);

INSTANTIATE_TEST_SUITE_P(
    Cases, FormFitTable,
    ::testing::Values(
        FitCase{"picture that fits stays where the window is", kScreen, QSize(400, 300), kNew, kFrame,
                QRect(294, 118, 408, 300 + 19 + 27)},
        FitCase{"small picture gives the smallest width 243", kScreen, QSize(100, 80), kNew, kFrame,
                QRect(294, 118, 243, 80 + 19 + 27)},
        FitCase{"empty design size 235 x 146 gives 243", kScreen, QSize(235, 146), kNew, kFrame,
                QRect(294, 118, 243, 146 + 19 + 27)},
        FitCase{"taller than the screen: top 0, client as tall as the screen", kScreen, QSize(300, 1000), kNew,
                kFrame, QRect(294, 0, 308, 768 + 19 + 27)},
        FitCase{"exactly as tall: moved up until the bottom meets the screen's", kScreen, QSize(300, 768), kNew,
                kFrame, QRect(294, 768 - (768 + 19 + 27), 308, 768 + 19 + 27)},
        FitCase{"one pixel less than the screen is still moved up", kScreen, QSize(300, 767), kNew, kFrame,
                QRect(294, 768 - (767 + 19 + 27), 308, 767 + 19 + 27)},
        FitCase{"wider than the screen: left 0, client as wide as the screen", kScreen, QSize(1500, 200), kNew,
                kFrame, QRect(0, 118, 1024 + 8, 200 + 19 + 27)},
        FitCase{"exactly as wide: moved left beyond the screen's edge", kScreen, QSize(1024, 200), kNew, kFrame,
                QRect(1024 - 1032, 118, 1032, 200 + 19 + 27)},
        FitCase{"would leave the screen at the right: moved left", kScreen, QSize(800, 200), kNew, kFrame,
                QRect(1024 - 808, 118, 808, 200 + 19 + 27)},
        FitCase{"would leave the screen at the bottom: moved up", kScreen, QSize(200, 700), kNew, kFrame,
                QRect(294, 768 - 746, 243, 746)},
        FitCase{"both sides larger than the screen", kScreen, QSize(3000, 2000), QRect(500, 400, 243, 192), kFrame,
                QRect(0, 0, 1032, 768 + 19 + 27)},
        FitCase{"taller and wider, a frame of 1 with a title bar of 23: the title bar on the screen", QSize(1280, 1024),
                QSize(8000, 6000), kNew, QMargins(1, 24, 1, 1), QRect(0, 0, 1280 + 2, 1024 + 19 + 25)},
        FitCase{"no frame (no window manager)", kScreen, QSize(640, 480), kNew, QMargins(),
                QRect(294, 118, 640, 480 + 19)},
        FitCase{"a window off the screen's top-left stays there", kScreen, QSize(100, 100), QRect(-50, -20, 300, 300),
                kFrame, QRect(-50, -20, 243, 146)}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return "case" + std::to_string(info.index); });

TEST(FormFit, AMenuBarThatGetsLowerAtTheNewWidthLeavesNoRoomBelowThePicture)
{
    // Two lines (38) below 200 pixels, one (19) from 200 on.
    FitInput input;
    input.screen = kScreen;
    input.picture = QSize(300, 100);
    input.outer = QRect(10, 10, 158, 300);
    input.frame = kFrame;
    input.clientWidth = 150;
    input.menuBarHeight = [](int width) { return width < 200 ? 38 : 19; };
    // Step 1 at the old width: 100 + 38 + 27 = 165; the new width needs only
    // 19 of it for the menu, so the client would be 119: back to 100.
    EXPECT_EQ(formFit(input), QRect(10, 10, 308, 100 + 19 + 27));
}

TEST(FormFit, AMenuBarThatGetsHigherAtTheNewWidthKeepsTheOuterHeight)
{
    FitInput input;
    input.screen = kScreen;
    input.picture = QSize(250, 100);
    input.outer = QRect(10, 10, 408, 300);
    input.frame = kFrame;
    input.clientWidth = 400;
    input.menuBarHeight = [](int width) { return width < 300 ? 38 : 19; };
    // The client area gets lower by a menu line; only a taller one is corrected.
    EXPECT_EQ(formFit(input), QRect(10, 10, 258, 100 + 19 + 27));
}

// --- keeping the frame on the screen ---

// The fitting above, then the outer rectangle kept on the work area, on a
// 1280 x 1024 screen with a menu bar of 19, for three frames: none (no
// window manager), a thin one (borders of 1, a title bar of 19 above the top
// border, a bottom edge of 5: 2 x 25 in all) and a thick one (4, 30, 4, 4:
// 8 x 34).  A new viewer starts at (294, 118), 243 x 192.
TEST(FitOnWorkArea, TheFrameStaysOnTheWorkAreaWhateverItsSize)
{
    const QSize screen(1280, 1024);
    const QRect wholeScreen(QPoint(0, 0), screen);
    const QMargins frames[] = {QMargins(), QMargins(1, 20, 1, 5), QMargins(4, 30, 4, 4)};
    const struct {
        const char* what;
        QSize picture;
        QRect start;
        QRect workArea;
        QRect expected[3];   // for each frame
    } cases[] = {
        // Without a frame the fitting leaves it on the screen (moved up by
        // 118 + 1019 - 1024 = 113); with one it would reach 20 or 29 pixels
        // above the screen and 1 or 4 past each side: the whole screen.
        {"2000 x 1000", QSize(2000, 1000), kNew, wholeScreen,
         {QRect(0, 5, 1280, 1019), QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024)}},
        {"fits: where it is", QSize(640, 480), kNew, wholeScreen,
         {QRect(294, 118, 640, 499), QRect(294, 118, 642, 524), QRect(294, 118, 648, 533)}},
        {"too far right: moved left by the fitting alone", QSize(1000, 300), kNew, wholeScreen,
         {QRect(280, 118, 1000, 319), QRect(278, 118, 1002, 344), QRect(272, 118, 1008, 353)}},
        {"as wide as the screen: the frame cut to it", QSize(1280, 200), kNew, wholeScreen,
         {QRect(0, 118, 1280, 219), QRect(0, 118, 1280, 244), QRect(0, 118, 1280, 253)}},
        {"as tall as the screen: at the top, as tall as the screen", QSize(300, 1024), kNew, wholeScreen,
         {QRect(294, 0, 300, 1024), QRect(294, 0, 302, 1024), QRect(294, 0, 308, 1024)}},
        {"a panel 30 high at the top", QSize(640, 1000), kNew, QRect(0, 30, 1280, 994),
         {QRect(294, 30, 640, 994), QRect(294, 30, 642, 994), QRect(294, 30, 648, 994)}},
        {"a panel 30 high at the bottom: its bottom edge above the panel", QSize(640, 480),
         QRect(294, 600, 243, 192), QRect(0, 0, 1280, 994),
         {QRect(294, 495, 640, 499), QRect(294, 470, 642, 524), QRect(294, 461, 648, 533)}},
        {"a window dragged off the top-left comes back", QSize(100, 100), QRect(-50, -20, 300, 300), wholeScreen,
         {QRect(0, 0, 243, 119), QRect(0, 0, 243, 144), QRect(0, 0, 243, 153)}},
    };
    for (const auto& c : cases) {
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(f));
            FitInput input;
            input.screen = screen;
            input.workArea = c.workArea;
            input.picture = c.picture;
            input.outer = c.start;
            input.frame = frames[f];
            input.clientWidth = c.start.width() - frames[f].left() - frames[f].right();
            input.menuBarHeight = oneLineMenu;
            EXPECT_EQ(fitOnWorkArea(input), c.expected[f]);
        }
    }
}

TEST(KeepOnWorkArea, MovesFirstAndCutsOnlyWhatIsLargerThanTheArea)
{
    const QRect area(10, 20, 800, 600);
    const struct {
        QRect outer;
        QRect expected;
    } cases[] = {
        {QRect(100, 100, 300, 200), QRect(100, 100, 300, 200)},   // inside: untouched
        {QRect(700, 500, 300, 200), QRect(510, 420, 300, 200)},   // past the right and bottom: moved back
        {QRect(0, 0, 300, 200), QRect(10, 20, 300, 200)},         // past the left and top
        {QRect(-5, 100, 900, 200), QRect(10, 100, 800, 200)},     // wider than the area
        {QRect(100, 700, 300, 700), QRect(100, 20, 300, 600)},    // taller
        {QRect(10, 20, 800, 600), QRect(10, 20, 800, 600)},       // exactly the area
    };
    for (const auto& c : cases)
        EXPECT_EQ(keepOnWorkArea(c.outer, area), c.expected);
}

TEST(CutAtWorkArea, KeepsTheCornerAndCutsWhatReachesPast)
{
    const QRect area(0, 40, 770, 560);   // panels at the top (40) and the right (30) of 800 x 600
    const struct {
        QRect outer;
        QRect expected;
    } cases[] = {
        {QRect(100, 100, 300, 200), QRect(100, 100, 300, 200)},   // inside: untouched
        {QRect(32, 65, 770, 186), QRect(32, 65, 738, 186)},       // as wide as the area: cut at its right
        {QRect(64, 500, 300, 200), QRect(64, 500, 300, 100)},     // cut at the bottom
        {QRect(0, 40, 770, 560), QRect(0, 40, 770, 560)},         // exactly the area
        {QRect(0, 0, 300, 200), QRect(0, 40, 300, 200)},          // corner above the area: moved in
        {QRect(780, 700, 300, 200), QRect(470, 400, 300, 200)},   // corner past the area: moved in
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutAtWorkArea(c.outer, area), c.expected);
}

// --- zoom ---

TEST(Zoom, FortyFourStepsUpFromTheOwnSizeReach980AndNoMore)
{
    std::vector<int> reached;
    int percent = 100;
    while (const std::optional<int> next = zoomIn(percent)) {
        percent = *next;
        reached.push_back(percent);
    }
    ASSERT_EQ(reached.size(), 44u);
    EXPECT_EQ(reached.front(), 120);
    EXPECT_EQ(reached[1], 140);
    EXPECT_EQ(reached.back(), 980);
    EXPECT_FALSE(zoomIn(980).has_value());
}

TEST(Zoom, FourStepsDownFromTheOwnSizeReach20AndNoMore)
{
    EXPECT_EQ(zoomOut(100), 80);
    EXPECT_EQ(zoomOut(80), 60);
    EXPECT_EQ(zoomOut(60), 40);
    EXPECT_EQ(zoomOut(40), 20);
    EXPECT_FALSE(zoomOut(20).has_value());
}

TEST(Zoom, CaptionsAndReadingThemBack)
{
    const struct {
        int percent;
        const char* caption;
    } cases[] = {{20, " 20%"}, {80, " 80%"}, {100, "100%"}, {120, "120%"}, {980, "980%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(zoomCaption(c.percent), QString::fromLatin1(c.caption)) << c.percent;
        EXPECT_EQ(zoomFromCaption(QString::fromLatin1(c.caption)), c.percent) << c.caption;
    }
}

TEST(Zoom, SizesAreRoundedFromThePicturesOwnSize)
{
    const struct {
        QSize picture;
        int percent;
        QSize expected;
    } cases[] = {
        {QSize(33, 17), 120, QSize(40, 20)},    // 39.6, 20.4
        {QSize(33, 17), 80, QSize(26, 14)},     // 26.4, 13.6
        {QSize(33, 17), 20, QSize(7, 3)},       // 6.6, 3.4
        {QSize(33, 17), 980, QSize(323, 167)},  // 323.4, 166.6
        {QSize(7000, 6000), 980, QSize(68600, 58800)},
        {QSize(1, 1), 20, QSize(0, 0)},         // 0.2
        {QSize(0, 0), 140, QSize(0, 0)},        // no picture
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomedSize(c.picture, c.percent), c.expected) << c.percent;
}

// --- arranging ---

TEST(Arrange, ThreeViewersSideBySide)
{
    // Main window + file list window + three viewers.
    const QSize screen(1280, 1024);
    const int third = 1280 / 3;   // 426
    EXPECT_EQ(tileSideBySide(screen, 5, 0), QRect(0, 0, third, 1024));
    EXPECT_EQ(tileSideBySide(screen, 5, 1), QRect(third, 0, third, 1024));
    EXPECT_EQ(tileSideBySide(screen, 5, 2), QRect(2 * third, 0, third, 1024));
}

TEST(Arrange, AnotherWindowOfTheProgramTakesItsShare)
{
    // A directory tree window besides: each viewer gets a quarter and the
    // right quarter stays free.
    const QSize screen(1280, 1024);
    EXPECT_EQ(tileSideBySide(screen, 6, 0), QRect(0, 0, 320, 1024));
    EXPECT_EQ(tileSideBySide(screen, 6, 2), QRect(640, 0, 320, 1024));
    EXPECT_EQ(tileAboveEachOther(screen, 6, 2), QRect(0, 512, 1280, 256));
}

TEST(Arrange, OneAboveTheOther)
{
    const QSize screen(1024, 768);
    EXPECT_EQ(tileAboveEachOther(screen, 5, 0), QRect(0, 0, 1024, 256));
    EXPECT_EQ(tileAboveEachOther(screen, 5, 1), QRect(0, 256, 1024, 256));
    EXPECT_EQ(tileAboveEachOther(screen, 4, 1), QRect(0, 384, 1024, 384));
    EXPECT_EQ(tileAboveEachOther(QSize(1024, 770), 5, 2), QRect(0, 2 * 256, 1024, 256));   // 770 / 3 = 256.67
}

TEST(Arrange, Cascade)
{
    EXPECT_EQ(cascadePosition(0, 23), QPoint(0, 0));
    EXPECT_EQ(cascadePosition(1, 23), QPoint(32, 23));
    EXPECT_EQ(cascadePosition(3, 23), QPoint(96, 69));
}

// --- drawing a part of a zoomed picture ---

QImage randomPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    QRandomGenerator random(width * 1000 + height);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width * 3; ++x)
            row[x] = uchar(random.bounded(256));
    }
    return image;
}

TEST(ScaledPart, IsThatPartOfTheWholeScaledPicture)
{
    const struct {
        QSize source;
        QSize target;
        QRect part;
    } cases[] = {
        {QSize(33, 17), QSize(323, 167), QRect(0, 0, 323, 167)},
        {QSize(33, 17), QSize(323, 167), QRect(100, 50, 41, 37)},
        {QSize(33, 17), QSize(323, 167), QRect(322, 166, 1, 1)},
        {QSize(40, 30), QSize(8, 6), QRect(3, 2, 5, 4)},        // reduced
        {QSize(7, 5), QSize(7, 5), QRect(1, 1, 5, 3)},          // own size
        {QSize(5, 9), QSize(49, 9), QRect(10, 0, 20, 9)},       // one side only
    };
    for (const auto& c : cases) {
        const QImage source = randomPicture(c.source.width(), c.source.height());
        const QImage part = scaledPart(source, c.target, c.part);
        EXPECT_EQ(part, scaleNearest(source, c.target).copy(c.part)) << c.part.x() << "," << c.part.y();
    }
}

TEST(ScaledPart, OfAHugeZoomIsMadeFromTheSourceAlone)
{
    // A 3500 x 3000 picture at 980 % would be 3 GB as one bitmap; a part of
    // it costs no more than the part.
    QImage source(3500, 3000, QImage::Format_RGB888);
    source.fill(Qt::black);
    source.setPixelColor(3499, 2999, Qt::red);
    source.setPixelColor(1750, 1500, Qt::green);
    const QSize target = zoomedSize(source.size(), 980);
    ASSERT_EQ(target, QSize(34300, 29400));
    const QImage corner = scaledPart(source, target, QRect(34290, 29390, 10, 10));
    ASSERT_EQ(corner.size(), QSize(10, 10));
    EXPECT_EQ(corner.pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(corner.pixelColor(0, 0), QColor(Qt::black));   // 34290 * 3500 / 34300 = 3498
    // Destination 17150 maps to 17150 * 3500 / 34300 = 1750, 17149 to 1749.
    EXPECT_EQ(scaledPart(source, target, QRect(17150, 14700, 2, 2)).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(scaledPart(source, target, QRect(17149, 14699, 1, 1)).pixelColor(0, 0), QColor(Qt::black));
}

TEST(ScaledPart, NothingToDraw)
{
    const QImage source = randomPicture(4, 4);
    EXPECT_TRUE(scaledPart(QImage(), QSize(4, 4), QRect(0, 0, 4, 4)).isNull());
    EXPECT_TRUE(scaledPart(source, QSize(0, 4), QRect(0, 0, 1, 1)).isNull());
    EXPECT_TRUE(scaledPart(source, QSize(4, 4), QRect()).isNull());
}

} // namespace
