/*
 * Drives open viewer windows through their menu actions and checks where they land on the screen,
 * which of them close, what reaches the clipboard and what a double click selects in the main
 * window. The tiling and cascading tests depend on the order of the program's window list: each
 * focus() call puts a window at its front, and the arranging command hands out places in that
 * order. Geometry is read straight after an action, but closed viewers are looked at only after
 * settle(). Messages are answered from a queue that has to be filled before the action that raises
 * them.
 */
#include "ViewerTestSupport.h"

#include "browser/ThumbnailGrid.h"
#include "platform/Screen.h"
#include "platform/WindowList.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QScrollArea>

namespace {

// Three viewers focused in the order given; the last focused is first in the
// program's list.
class ArrangeTest : public ViewerTest {
protected:
    // The base SetUp() comes first because the calls after it use what it prepares. A failed
    // ASSERT here ends SetUp(), and GoogleTest then skips the test body, so the tests can use the
    // three pointers without checking them.
    void SetUp() override
    {
        ViewerTest::SetUp();
        buildNumbered(3);
        // Picture numbers count from 1 and the array from 0, so viewers[0] shows picture 1.
        for (int n = 1; n <= 3; ++n) {
            viewers[n - 1] = open(n);
            ASSERT_TRUE(viewers[n - 1]);
        }
        // The tiling tests divide the screen by this count less the main window and the file list:
        // 5 - 2 gives three shares.
        ASSERT_EQ(windowList().count(), 5);   // main, file list, three viewers
    }

    // Not owned. A viewer deletes itself when it closes, so these pointers dangle after a close; a
    // test that closes viewers watches them with QPointer.
    TViewer* viewers[3] = {};
};

TEST_F(ArrangeTest, SideBySideTheViewerWhoseMenuWasUsedComesFirst)
{
    // The order of focus differs from the order of opening, so tiles laid out in the order of
    // opening would fail here.
    focus(viewers[2]);
    focus(viewers[0]);
    focus(viewers[1]);   // list: 2, 1, 3
    viewers[1]->Tile1->trigger();

    // 1024 / 3 is cut down to 341, so the tiles start at 0, 341 and 682 and the last pixel column
    // of the screen stays free.
    const int share = kScreen.width() / 3;   // 341
    const TViewer* expectedOrder[] = {viewers[1], viewers[0], viewers[2]};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(expectedOrder[k]->frameGeometry(), QRect(k * share, 0, share, kScreen.height())) << k;
    // Tiling leaves the zoom as it is.
    for (const TViewer* viewer : viewers)
        EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("100%"));
}

TEST_F(ArrangeTest, AnotherWindowOfTheProgramCountsEvenHidden)
{
    // A directory tree window (hidden or shown, it exists).
    QWidget treeWindow;
    // The tree window is not shown, yet it raises the count from 5 to 6, which makes the divisor
    // below 6 - 2 = 4.
    ASSERT_EQ(windowList().count(), 6);
    focus(viewers[1]);
    focus(viewers[0]);   // list: 1, 2, 3
    viewers[0]->Tile1->trigger();

    const int quarter = kScreen.width() / 4;   // 256: the right quarter stays free
    // The three viewers take the first three quarters without a gap, starting at 0, 256 and 512;
    // the hidden window uses up a share but leaves the order of the viewers alone.
    EXPECT_EQ(viewers[0]->frameGeometry(), QRect(0, 0, quarter, kScreen.height()));
    EXPECT_EQ(viewers[1]->frameGeometry(), QRect(quarter, 0, quarter, kScreen.height()));
    EXPECT_EQ(viewers[2]->frameGeometry(), QRect(2 * quarter, 0, quarter, kScreen.height()));
}

TEST_F(ArrangeTest, OneAboveTheOtherAndBackToNormalState)
{
    // Maximised before the last focus() call, so that viewer 3 is at the front of the list
    // whatever this does to the order.
    viewers[1]->showMaximized();
    focus(viewers[2]);
    viewers[2]->InCrement->trigger();
    viewers[2]->Tile2->trigger();   // the menu of viewer 3: it comes first

    const int share = kScreen.height() / 3;   // 256
    EXPECT_EQ(viewers[2]->frameGeometry(), QRect(0, 0, kScreen.width(), share));
    EXPECT_FALSE(viewers[1]->isMaximized());
    // Only the first place is fixed by this test. The tops of all three are sorted before the
    // comparison with 0, 256 and 512, so viewers 1 and 2 may take the other two places in either
    // order.
    QList<int> tops;
    for (const TViewer* viewer : viewers) {
        EXPECT_EQ(viewer->frameGeometry().size(), QSize(kScreen.width(), share));
        EXPECT_EQ(viewer->frameGeometry().left(), 0);
        tops << viewer->frameGeometry().top();
    }
    std::sort(tops.begin(), tops.end());
    EXPECT_EQ(tops, QList<int>({0, share, 2 * share}));
    EXPECT_EQ(viewers[2]->SizeRT->text(), QStringLiteral("120%"));
}

TEST_F(ArrangeTest, CascadeStepsEachDownAndRightAndResetsItToItsOwnSize)
{
    // Two steps bring each viewer to 140%, so that the return to 100% checked below is a visible
    // change.
    for (TViewer* viewer : viewers) {
        viewer->InCrement->trigger();
        viewer->InCrement->trigger();
    }
    focus(viewers[2]);
    focus(viewers[0]);
    focus(viewers[1]);   // list: 2, 1, 3
    viewers[1]->Cascade1->trigger();

    const TViewer* expectedOrder[] = {viewers[1], viewers[0], viewers[2]};
    // The downward step is taken from the second window instead of being written here as a number;
    // the third window then has to sit at exactly twice that step. The check above zero keeps
    // three windows at the same height from passing.
    const int step = expectedOrder[1]->frameGeometry().top();
    EXPECT_GT(step, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(expectedOrder[k]->frameGeometry().topLeft(), QPoint(32 * k, k * step)) << k;
        EXPECT_EQ(expectedOrder[k]->SizeRT->text(), QStringLiteral("100%"));
        EXPECT_EQ(expectedOrder[k]->Image1->size(), expectedOrder[k]->Image1->picture().size());
    }
}

// Where panels keep edges of the screen, the viewers are arranged on the
// rest of it: here 1024 x 768 with a panel of 50 at the left and one of 28
// at the bottom, a work area of 974 x 740 from 50,0.  Three tiles of
// trunc(974 / 3) = 324 or trunc(740 / 3) = 246; the cascade starts at the
// work area's corner, and a viewer as wide as the area keeps its place in
// the cascade.
TEST_F(ArrangeTest, ViewersAreArrangedOnTheWorkArea)
{
    const QRect area(50, 0, 974, 740);
    setWorkAreaForTesting(area);
    focus(viewers[2]);
    focus(viewers[1]);
    focus(viewers[0]);   // list: 1, 2, 3
    // The tiles start at 50, 374 and 698; the last ends at 1022, which leaves two columns of the
    // work area free.
    viewers[0]->Tile1->trigger();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(viewers[k]->frameGeometry(), QRect(50 + k * 324, 0, 324, 740)) << k;
    // All three commands are used from the menu of viewer 1, so the order 1, 2, 3 holds for each
    // of them. The tops here are 0, 246 and 492.
    viewers[0]->Tile2->trigger();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(viewers[k]->frameGeometry(), QRect(50, k * 246, 974, 246)) << k;
    viewers[0]->Cascade1->trigger();
    const int step = viewers[1]->frameGeometry().top();
    EXPECT_GT(step, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(viewers[k]->frameGeometry().topLeft(), QPoint(50 + 32 * k, k * step)) << k;
        EXPECT_EQ(viewers[k]->Image1->size(), viewers[k]->Image1->picture().size()) << k;
    }
    // The work area is set through a free function and not through a member of the fixture, so the
    // test takes its value back itself. The checks above are EXPECTs, which do not return early
    // and so cannot skip this line.
    setWorkAreaForTesting(QRect());
}

TEST_F(ArrangeTest, CloseAllClosesEveryViewerAndNothingElse)
{
    // A QPointer becomes null when its object is destroyed, so the checks tell a deleted viewer
    // from one that is merely hidden.
    QPointer<TViewer> watched[3] = {viewers[0], viewers[1], viewers[2]};
    viewers[1]->AllClose->trigger();
    settle();
    for (const QPointer<TViewer>& viewer : watched)
        EXPECT_TRUE(viewer.isNull());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(windowList().count(), 2);
}

TEST_F(ViewerTest, ViewCloseClosesViewersOfEveryFolder)
{
    buildNumbered(2);
    QPointer<TViewer> first = open(1);
    // Building a second folder moves the main window there, so the next open(1) shows z.jpg while
    // the first viewer stays on the old folder.
    TempFolder other;
    build({{QStringLiteral("z.jpg"), QSize(8, 8)}}, other);
    QPointer<TViewer> second = open(1);
    ASSERT_TRUE(first && second);
    main->viewerCommands->ViewClose();
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST_F(ViewerTest, ClipboardTakesTheOriginalTheDisplayedPictureAndThePath)
{
    // A 2 x 2 bitmap: red green / blue white.
    QImage image(2, 2, QImage::Format_RGB888);
    // Four different colours, written as a bitmap without lossy compression, let the pixels be
    // compared exactly and would show a mirrored or turned copy.
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(0, 1, Qt::blue);
    image.setPixelColor(1, 1, Qt::white);
    writeBmp(pictures.file(QStringLiteral("four.bmp")), image);
    // The file was written without build(), so the main window has to list the folder again before
    // open(1) can find it.
    main->DisplayImage(1);
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    QClipboard* clipboard = QGuiApplication::clipboard();

    viewer->CopyOriginal->trigger();
    const QImage original = clipboard->image();
    ASSERT_EQ(original.size(), QSize(2, 2));
    EXPECT_EQ(original.pixelColor(1, 0), QColor(Qt::green));
    EXPECT_EQ(original.pixelColor(0, 1), QColor(Qt::blue));

    for (int step = 0; step < 5; ++step)
        viewer->InCrement->trigger();   // 200 %
    viewer->CopyImage->trigger();
    const QImage shown = clipboard->image();
    ASSERT_EQ(shown.size(), QSize(4, 4));
    // Each source pixel becomes a block of 2 x 2, and two opposite corners of each block are
    // checked: (3, 1) comes from (1, 0) and must be green. Smooth scaling would mix the colours at
    // the block edges.
    const struct {
        QPoint at;
        QColor colour;
    } pixels[] = {{{0, 0}, Qt::red},  {{1, 1}, Qt::red},  {{2, 0}, Qt::green}, {{3, 1}, Qt::green},
                  {{0, 2}, Qt::blue}, {{1, 3}, Qt::blue}, {{2, 2}, Qt::white}, {{3, 3}, Qt::white}};
    for (const auto& p : pixels)
        EXPECT_EQ(shown.pixelColor(p.at), p.colour) << p.at.x() << "," << p.at.y();

    viewer->CopyPath->trigger();
    EXPECT_EQ(clipboard->text(), pictures.file(QStringLiteral("four.bmp")));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ViewerTest, ADisplayedPictureTooLargeForOneBitmapIsRefusedWithAMessage)
{
    build({{QStringLiteral("wide.jpg"), QSize(2000, 1500)}});
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // 44 steps of 20 lead from 100% to 980%. 19600 x 14700 is 288,120,000 pixels, against
    // 268,435,456 for 2^28.
    for (int step = 0; step < 44; ++step)
        viewer->InCrement->trigger();   // 19600 x 14700: more than 2^28 pixels
    dialogs.answer(Dialogs::Answer::Ok);
    viewer->CopyImage->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("19600×14700")));
    // The refusal must leave the earlier text in place, so the clipboard may not be emptied before
    // the size has been checked.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(ViewerTest, DoubleClickOnThePictureSelectsItsCellInTheMainWindow)
{
    buildNumbered(4);
    ASSERT_EQ(main->shown.SelectedThumb(), 1);
    TViewer* viewer = open(3);
    ASSERT_TRUE(viewer);
    QTest::mouseDClick(viewer->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(main->shown.SelectedThumb(), 3);
    // Cells count from 1 and list rows from 0, so cell 3 is row 2.
    EXPECT_EQ(fileList.FileList->currentRow(), 2);
    EXPECT_TRUE(viewer->isVisible());

    // After paging, the picture now shown.
    viewer->NextImage->trigger();
    QTest::mouseDClick(viewer->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(main->shown.SelectedThumb(), 4);
}

} // namespace
