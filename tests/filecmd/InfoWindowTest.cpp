/*
 * Opens the information window from the menu with simulated window frames and checks where its
 * outer rectangle lies. The position is measured twice while the window is open: once before it
 * has a frame, when the main window's frame is the only guide, and once after it got its own.
 */
#include "app/TMain.h"
#include "imaging/JpegEncoder.h"
#include "platform/Screen.h"
#include "support/FakeFrames.h"
#include "support/GeometryPrinting.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

// The information window is 406 x 102 with its frame, in the middle of the
// screen: on 1280 x 1024 at left (1280 - 406) / 2 = 437, top (1024 - 102) / 2
// = 461.
class InfoWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so that the main window is already made for this screen size.
        setScreenSizeForTesting(QSize(1280, 1024));
        MainWindowTest::SetUp();
        QImage image(40, 30, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        pictures.write(QStringLiteral("a.jpg"), encodeJpeg(image, 80, false));
        main->DisplayImage(1);
        ASSERT_EQ(main->shown.count(), 1);
    }
    void TearDown() override { setScreenSizeForTesting(QSize()); }

    FakeFrames frames;
};

TEST_F(InfoWindowTest, IsCentredOnTheScreenWithItsFrame)
{
    // The outer size stays fixed, so a thicker frame leaves less inside: 404 x 77 with margins 1,
    // 24, 1, 1, but 398 x 68 with 4, 30, 4, 4.
    const QRect outer(437, 461, 406, 102);
    const struct {
        const char* what;
        QMargins mainFrame;   // the main window's frame when the command runs
        QMargins ownFrame;    // the frame the information window gets
    } cases[] = {
        {"framed like the main window", QMargins(1, 24, 1, 1), QMargins(1, 24, 1, 1)},
        {"no window framed before", QMargins(), QMargins(1, 24, 1, 1)},
        {"framed otherwise than the main window", QMargins(1, 24, 1, 1), QMargins(4, 30, 4, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frames.frame(*main, c.mainFrame);
        QRect beforeFramed;
        QRect afterFramed;
        dialogs.runDialog([&](QDialog& form) {
            form.show();
            // geometry() leaves the frame out, so the margins are added to get the outer
            // rectangle.
            beforeFramed = form.geometry().marginsAdded(c.mainFrame);
            frames.frame(form, c.ownFrame);
            afterFramed = form.geometry().marginsAdded(c.ownFrame);
            return int(QDialog::Accepted);
        });
        main->menus.item(QStringLiteral("PopParent"))->trigger();
        // Without a framed main window there is nothing to estimate from, so only the final place
        // is checked.
        if (!c.mainFrame.isNull())
            EXPECT_EQ(beforeFramed, outer) << "placed by the main window's frame until its own is known";
        EXPECT_EQ(afterFramed, outer);
    }
}

} // namespace
