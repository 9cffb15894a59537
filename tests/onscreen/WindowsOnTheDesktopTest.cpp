// The program's windows on a real desktop (see main.cpp): an 800 x 600
// screen whose panels keep the top 40 and the right 30 pixels, with
// openbox's frames and title bars.

#include "app/TMain.h"
#include "imaging/JpegEncoder.h"
#include "platform/WindowList.h"
#include "support/GeometryPrinting.h"
#include "support/MainWindowTest.h"
#include "support/RealDesktop.h"
#include "viewer/View.h"
#include "viewer/ViewerCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr QSize kScreen(800, 600);
constexpr QRect kWorkArea(0, 40, 770, 560);

class OnTheDesktopTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        if (!realDesktopMissing().empty())
            GTEST_SKIP() << realDesktopMissing();
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(QPoint(), kScreen));
        ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::primaryScreen()->availableGeometry() == kWorkArea; }))
            << "the panels' margins";
        MainWindowTest::SetUp();
        settle(*main);
    }

    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TViewer*>(window))
                window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
    }

    // Waits until the window manager has framed `window` and the window has
    // stopped moving (its frame rectangle the same for 300 ms; 5 s at the
    // most).
    static void settle(QWidget& window)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.frameGeometry() != window.geometry(); }))
            << "never framed";
        QRect last = window.frameGeometry();
        for (int quiet = 0, waits = 0; quiet < 6 && waits < 100; ++waits) {
            QTest::qWait(50);
            quiet = window.frameGeometry() == last ? quiet + 1 : 0;
            last = window.frameGeometry();
        }
    }

    void picture(const QString& path) const
    {
        QImage image(300, 200, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        writeJpeg(path, image, 90, false);
    }
};

// The outer rectangles of `windows`, top to bottom and left to right.
QList<QRect> frames(const QList<TViewer*>& windows)
{
    QList<QRect> rects;
    for (const QWidget* window : windows)
        rects << window->frameGeometry();
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
    });
    return rects;
}

// Three viewers share the work area: W = 5 windows (the main window, the
// file list window and the three viewers), so W - 2 = 3 tiles.  Side by side
// each is trunc(770 / 3) = 256 wide; one above the other trunc(560 / 3) =
// 186 high.  Tiles touch and never overlap, and none reaches under a panel.
// Cascaded, they step down from the work area's corner by a title bar and
// frame each.
TEST_F(OnTheDesktopTest, ViewersAreArrangedOnTheWorkArea)
{
    for (int n = 1; n <= 3; ++n)
        picture(pictures.file(QStringLiteral("p%1.jpg").arg(n)));
    main->DisplayImage(1);
    ASSERT_EQ(main->shown.count(), 3);
    for (int n = 1; n <= 3; ++n)
        main->viewerCommands->ShowView(n);
    QList<TViewer*> viewers;
    for (QWidget* window : windowList().windows()) {
        if (auto* viewer = qobject_cast<TViewer*>(window))
            viewers << viewer;
    }
    ASSERT_EQ(viewers.size(), 3);
    ASSERT_EQ(windowList().count(), 5);
    for (TViewer* viewer : viewers)
        settle(*viewer);

    const struct {
        const char* command;
        QList<QRect> tiles;
    } cases[] = {
        {"Tile1", {QRect(0, 40, 256, 560), QRect(256, 40, 256, 560), QRect(512, 40, 256, 560)}},
        {"Tile2", {QRect(0, 40, 770, 186), QRect(0, 226, 770, 186), QRect(0, 412, 770, 186)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        viewers.front()->items.value(QString::fromLatin1(c.command))->trigger();
        for (TViewer* viewer : viewers)
            settle(*viewer);
        EXPECT_EQ(frames(viewers), c.tiles);
    }

    viewers.front()->Cascade1->trigger();
    for (TViewer* viewer : viewers)
        settle(*viewer);
    const QRect outer = viewers.front()->frameGeometry();
    const int step = outer.height() - viewers.front()->geometry().height();   // title bar and frame
    ASSERT_GT(step, 0);
    QList<QPoint> corners;
    for (const TViewer* viewer : viewers)
        corners << viewer->frameGeometry().topLeft();
    std::sort(corners.begin(), corners.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    EXPECT_EQ(corners, QList<QPoint>({QPoint(0, 40), QPoint(32, 40 + step), QPoint(64, 40 + 2 * step)}));
}

// A folder 30 levels deep, its path more than 200 characters long, opened
// from the command line: the main window stays within the screen's width,
// its title bar's buttons on the screen, while and after the folder opens;
// the status bar shows what fits of "<path>を開いています..." and the whole
// text as its tool tip.
TEST_F(OnTheDesktopTest, ALongFolderPathLeavesTheMainWindowOnTheScreen)
{
    QString deep = pictures.path();
    for (int level = 1; level <= 30; ++level)
        deep += QStringLiteral("folder%1/").arg(level, 2, 10, QLatin1Char('0'));
    ASSERT_GT(deep.size(), 270);
    ASSERT_TRUE(QDir().mkpath(deep));
    picture(deep + QStringLiteral("a.jpg"));

    main.reset();
    StartupEnvironment startup;
    startup.arguments = {deep};
    startup.programFolder = settings.path();
    startup.workingFolder = settings.path();
    startup.iniFileName = iniPath();
    main = std::make_unique<TMain>(fileList, startup);
    settle(*main);
    ASSERT_EQ(main->folder.CurrentDir, deep);
    ASSERT_EQ(main->shown.count(), 1);
    const auto onTheScreen = [this] {
        const QRect frame = main->frameGeometry();
        EXPECT_GE(frame.left(), 0) << ::testing::PrintToString(frame);
        EXPECT_LT(frame.right(), kScreen.width()) << ::testing::PrintToString(frame);
    };
    onTheScreen();

    // The text a build shows while it opens the folder.
    const QString opening = deep + QStringLiteral("を開いています...");
    main->setStatusText(opening, BrowserWindow::Paint::Now);
    settle(*main);
    onTheScreen();
    const QWidget* panel = main->findChild<QWidget*>(QStringLiteral("StatusPanel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->toolTip(), opening);
}

} // namespace
