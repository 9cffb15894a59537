/*
 * Steps a viewer's zoom and picture number through menu actions and keys, checking the caption,
 * the scaled size, the enabled items and the size plates in the main window. Zoom moves by 20
 * points between 20% and 980%, is computed from the picture's own size, and goes back to 100% when
 * another picture is shown. Paging takes the next name from the main window's current list but
 * reads the file from the viewer's own folder, and a failed load leaves the viewer as it was.
 * Expected messages are queued beforehand; elsewhere the tests check that no dialog was called.
 */
#include "ViewerTestSupport.h"

#include <QAction>
#include <QListWidget>
#include <QScrollArea>

namespace {

TEST_F(ViewerTest, ZoomingInGoesUpIn20PercentStepsTo980ThenRefuses)
{
    // Odd sides make the scaled size a fraction at these zoom levels, so the way it is rounded
    // shows in the result.
    build({{QStringLiteral("odd.jpg"), QSize(33, 17)}});
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);

    QStringList captions;
    for (int step = 0; step < 44; ++step) {
        viewer->InCrement->trigger();
        captions << viewer->SizeRT->text();
    }
    EXPECT_EQ(captions.front(), QStringLiteral("120%"));
    EXPECT_EQ(captions[1], QStringLiteral("140%"));
    EXPECT_EQ(captions[43], QStringLiteral("980%"));
    // Step 0 gives 120 and step 43 gives 120 + 860 = 980, the last level allowed.
    for (int step = 0; step < 44; ++step)
        EXPECT_EQ(captions[step], QStringLiteral("%1%").arg(120 + 20 * step));
    EXPECT_TRUE(dialogs.calls().empty());
    // Rounded to the nearest pixel: the width goes down and the height goes up, so neither cutting
    // off nor rounding up would pass.
    EXPECT_EQ(viewer->Image1->size(), QSize(323, 167));   // 323.4 x 166.6
    // Once zoomed, the picture is stretched to the size of its control; with autoSize still on,
    // the control would follow the picture instead.
    EXPECT_TRUE(viewer->Image1->stretch());
    EXPECT_FALSE(viewer->Image1->autoSize());

    // Queued only now, because the 44 steps before it must run without a message.
    dialogs.answer(Dialogs::Answer::Ok);
    viewer->InCrement->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("これ以上は拡大できません。"));
    EXPECT_EQ(dialogs.messages()[0].caption, applicationTitle());
    EXPECT_EQ(dialogs.messages()[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("980%"));
    EXPECT_EQ(viewer->Image1->size(), QSize(323, 167));
}

TEST_F(ViewerTest, ZoomingOutGoesDownTo20ThenRefuses)
{
    build({{QStringLiteral("odd.jpg"), QSize(33, 17)}});
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);

    // Captions below 100% carry a leading blank that keeps them at three digits' width, so the
    // comparisons include it.
    const struct {
        const char* caption;
        QSize size;
    } steps[] = {
        {" 80%", QSize(26, 14)},   // 26.4 x 13.6
        {" 60%", QSize(20, 10)},   // 19.8 x 10.2
        {" 40%", QSize(13, 7)},    // 13.2 x 6.8
        {" 20%", QSize(7, 3)},     // 6.6 x 3.4
    };
    for (const auto& step : steps) {
        viewer->DeCrement->trigger();
        EXPECT_EQ(viewer->SizeRT->text(), QString::fromLatin1(step.caption));
        EXPECT_EQ(viewer->Image1->size(), step.size) << step.caption;
    }
    EXPECT_TRUE(dialogs.calls().empty());

    dialogs.answer(Dialogs::Answer::Ok);
    // A fifth step would come to 0%, so it is refused and the caption stays at 20%.
    viewer->DeCrement->trigger();
    EXPECT_EQ(dialogs.messageTexts(), QStringList({QStringLiteral("これ以上は縮小できません。")}));
    EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral(" 20%"));

    // One action leads from the limit straight back to 100% and to exactly 33 x 17, so the
    // rounding of the smaller sizes leaves no trace.
    viewer->ReSize->trigger();
    EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("100%"));
    EXPECT_EQ(viewer->Image1->size(), QSize(33, 17));
}

TEST_F(ViewerTest, ZoomingRefitsTheWindow)
{
    build({{QStringLiteral("mid.jpg"), QSize(300, 200)}});
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    viewer->InCrement->trigger();   // 360 x 240
    viewer->InCrement->trigger();   // 420 x 280
    // The scroll box is exactly as large as the scaled picture, so the whole picture is in view
    // without scrolling.
    EXPECT_EQ(viewer->ScrollBox->size(), QSize(420, 280));
    // Eleven steps in all: 100 + 11 * 20 = 320%, and 300 x 200 becomes 960 x 640.
    for (int step = 0; step < 9; ++step)
        viewer->InCrement->trigger();   // 320 %: 960 x 640, moved left and up to stay on the screen
    EXPECT_EQ(viewer->Image1->size(), QSize(960, 640));
    EXPECT_EQ(viewer->ScrollBox->size(), QSize(960, 640));
    // QRect's right() and bottom() give the last pixel inside the rectangle, so a frame that
    // touches the edge of the screen ends at width - 1 and height - 1.
    EXPECT_EQ(viewer->frameGeometry().right(), kScreen.width() - 1);
    EXPECT_EQ(viewer->frameGeometry().bottom(), kScreen.height() - 1);
}

TEST_F(ViewerTest, PagingForwardShowsTheNextPictureAt100PercentAndWritesItsPlate)
{
    buildNumbered(3);
    // The plate is emptied so that the text found later can only come from paging to picture 2.
    main->shown.cell(2).Labeldpi.clear();
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    viewer->InCrement->trigger();
    viewer->InCrement->trigger();
    ASSERT_EQ(viewer->SizeRT->text(), QStringLiteral("140%"));

    viewer->NextImage->trigger();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("p2.jpg"));
    EXPECT_EQ(viewer->pictureNumber(), 2);
    EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("100%"));
    // The numbered pictures differ in size (40 x 30 for the first, 41 x 31 for the second), so the
    // size tells which file was really loaded.
    EXPECT_EQ(viewer->Image1->size(), QSize(41, 31));
    EXPECT_EQ(main->shown.cell(2).Labeldpi, QStringLiteral("41×31(ﾋﾟｸｾﾙ)"));
    EXPECT_TRUE(viewer->PrevImage->isEnabled());
    EXPECT_TRUE(viewer->NextImage->isEnabled());

    // Arriving at the last picture turns the menu item off, which is how the end of the list
    // shows: there is no message.
    viewer->NextImage->trigger();
    EXPECT_EQ(viewer->pictureNumber(), 3);
    EXPECT_FALSE(viewer->NextImage->isEnabled());
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ViewerTest, PagingBackFromTheLastPictureEnablesNextAgain)
{
    buildNumbered(3);
    // Emptied for the same reason as in the forward test: paging back has to write the plate too.
    main->shown.cell(2).Labeldpi.clear();
    TViewer* viewer = open(3);
    ASSERT_TRUE(viewer);
    // The end of the list is known as soon as the viewer opens, before any paging.
    ASSERT_FALSE(viewer->NextImage->isEnabled());

    viewer->PrevImage->trigger();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("p2.jpg"));
    EXPECT_EQ(viewer->pictureNumber(), 2);
    EXPECT_TRUE(viewer->NextImage->isEnabled());
    EXPECT_TRUE(viewer->PrevImage->isEnabled());
    EXPECT_EQ(main->shown.cell(2).Labeldpi, QStringLiteral("41×31(ﾋﾟｸｾﾙ)"));

    viewer->PrevImage->trigger();
    EXPECT_EQ(viewer->pictureNumber(), 1);
    EXPECT_FALSE(viewer->PrevImage->isEnabled());
    EXPECT_EQ(viewer->Image1->size(), QSize(40, 30));
}

TEST_F(ViewerTest, TheShortcutsOfDisabledItemsDoNothing)
{
    buildNumbered(2);
    TViewer* viewer = open(2);
    ASSERT_TRUE(viewer);
    // Qt matches shortcuts against the active window, so the viewer needs the focus before keys
    // are sent to it.
    focus(viewer);

    QTest::keyClick(viewer, Qt::Key_F2);   // 次画像 is disabled at the last picture
    EXPECT_EQ(viewer->pictureNumber(), 2);
    // This key has a visible effect, which shows that keys do reach the viewer and that F2 did
    // nothing because its item is disabled.
    QTest::keyClick(viewer, Qt::Key_Insert);
    EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("120%"));
    // Paging back drops the 120% again, so the Delete below starts from 100% and ends at 80%.
    QTest::keyClick(viewer, Qt::Key_F3);
    EXPECT_EQ(viewer->pictureNumber(), 1);
    EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("100%"));
    QTest::keyClick(viewer, Qt::Key_F3);   // 前画像 is disabled now
    EXPECT_EQ(viewer->pictureNumber(), 1);
    QTest::keyClick(viewer, Qt::Key_Delete);
    EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral(" 80%"));
    QTest::keyClick(viewer, Qt::Key_F10);
    EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("100%"));
}

TEST_F(ViewerTest, APictureThatCannotBeLoadedWhilePagingChangesNothingAndSaysNothing)
{
    buildNumbered(3);
    TViewer* viewer = open(2);
    ASSERT_TRUE(viewer);
    // At 120% a failed paging that had already reset the zoom would be noticed.
    viewer->InCrement->trigger();
    // Both plates are noted before the files change, as a failed load must not rewrite the plate
    // of the picture it was looking for.
    const QString plate1 = main->shown.cell(1).Labeldpi;
    const QString plate3 = main->shown.cell(3).Labeldpi;

    // p3.jpg becomes text, p1.jpg goes away.
    QFile broken(pictures.file(QStringLiteral("p3.jpg")));
    // Two kinds of failure are prepared: p3.jpg exists but cannot be decoded, and p1.jpg cannot be
    // found.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("no picture");
    // Closing writes out the buffered text, so the viewer finds it on the disk.
    broken.close();
    ASSERT_TRUE(QFile::remove(pictures.file(QStringLiteral("p1.jpg"))));

    // Starting from the middle picture keeps both directions enabled. The undecodable file is
    // tried first and the missing one second, and both must leave the same state behind.
    for (QAction* paging : {viewer->NextImage, viewer->PrevImage}) {
        paging->trigger();
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("p2.jpg")) << paging->objectName().toStdString();
        EXPECT_EQ(viewer->pictureNumber(), 2);
        EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("120%"));
        EXPECT_EQ(viewer->Image1->picture().size(), QSize(41, 31));
        EXPECT_TRUE(viewer->NextImage->isEnabled());
        EXPECT_TRUE(viewer->PrevImage->isEnabled());
    }
    EXPECT_EQ(main->shown.cell(1).Labeldpi, plate1);
    EXPECT_EQ(main->shown.cell(3).Labeldpi, plate3);
    EXPECT_TRUE(dialogs.calls().empty());
}

// The viewer keeps its folder when the main window moves to another one; the
// next name then comes from the main window's new list and is looked for in
// the viewer's own folder.
TEST_F(ViewerTest, PagingAfterTheMainWindowMovedToAnotherFolder)
{
    // The sizes identify the files: c.jpg is 30 x 30 here and 99 x 99 in the other folder of the
    // first case, so the size shows which folder was read.
    const std::vector<std::pair<QString, QSize>> firstFiles = {{QStringLiteral("a.jpg"), QSize(10, 10)},
                                                               {QStringLiteral("b.jpg"), QSize(20, 20)},
                                                               {QStringLiteral("c.jpg"), QSize(30, 30)},
                                                               {QStringLiteral("d.jpg"), QSize(40, 40)}};
    build(firstFiles);
    const QString first = pictures.path();

    struct Case {
        const char* what;
        int opened;           // picture number the viewer shows before
        std::vector<std::pair<QString, QSize>> otherFolder;
        QString caption;      // after 次画像
        int number;
        QSize picture;
        bool indexError;
    };
    // In the first case the viewer is at 1, so position 2 of the new list is asked for. That is
    // c.jpg, which the viewer finds in its own folder; its number becomes 2 although c.jpg stands
    // third there. In the second case position 2 is y.jpg, which the viewer's folder lacks. In the
    // third the viewer is at 3 and asks for position 4 of a list of two.
    const std::vector<Case> cases = {
        {"the next name exists in the viewer's folder: that file is shown", 1,
         {{QStringLiteral("b0.jpg"), QSize(5, 5)}, {QStringLiteral("c.jpg"), QSize(99, 99)}},
         QStringLiteral("c.jpg"), 2, QSize(30, 30), false},
        {"the next name is not in the viewer's folder: nothing changes", 1,
         {{QStringLiteral("x.jpg"), QSize(5, 5)}, {QStringLiteral("y.jpg"), QSize(6, 6)}},
         QStringLiteral("a.jpg"), 1, QSize(10, 10), false},
        {"the new list has no such position: its index error, nothing else", 3,
         {{QStringLiteral("x.jpg"), QSize(5, 5)}, {QStringLiteral("y.jpg"), QSize(6, 6)}},
         QStringLiteral("c.jpg"), 3, QSize(30, 30), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left the main window in another folder, so each case first goes back to
        // the viewer's folder.
        main->folder.CurrentDir = first;
        main->DisplayImage(1);
        TViewer* viewer = open(c.opened);
        ASSERT_TRUE(viewer);
        TempFolder other;
        // Built only after the viewer is open: the viewer keeps the first folder while the main
        // window's list is replaced.
        build(c.otherFolder, other);
        QStringList platesBefore;
        for (const ThumbCell& cell : main->shown.cells())
            platesBefore << cell.Labeldpi;
        // Calls noted in an earlier case would spoil the counts below.
        dialogs.clear();
        if (c.indexError)
            dialogs.answer(Dialogs::Answer::Ok);

        viewer->NextImage->trigger();

        EXPECT_EQ(viewer->windowTitle(), c.caption);
        EXPECT_EQ(viewer->pictureNumber(), c.number);
        EXPECT_EQ(viewer->Image1->picture().size(), c.picture);
        // Showing a file by a name from the other list must not move the viewer to that folder.
        EXPECT_EQ(viewer->ViewDir, first);
        // The other folder's plates describe its own files: none is overwritten.
        QStringList platesAfter;
        for (const ThumbCell& cell : main->shown.cells())
            platesAfter << cell.Labeldpi;
        EXPECT_EQ(platesAfter, platesBefore);
        if (c.indexError) {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.messages()[0].icon, Dialogs::Icon::Error);
            // The index counts from 0, so position 4 is reported as 3.
            EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("リストのインデックスが範囲を超えています (3)"));
        } else {
            EXPECT_TRUE(dialogs.calls().empty());
        }
        viewer->close();
    }
}

TEST_F(ViewerTest, TwoViewersOfTheSamePictureAreIndependent)
{
    buildNumbered(2);
    TViewer* one = open(1);
    TViewer* other = open(1);
    ASSERT_TRUE(one && other);
    // Opening a picture that is already shown makes a second window; the first is not reused.
    ASSERT_NE(one, other);

    // Paging between the two steps resets the zoom, so the second step ends at 120% and not at
    // 140%.
    one->InCrement->trigger();
    one->NextImage->trigger();
    one->InCrement->trigger();
    EXPECT_EQ(one->SizeRT->text(), QStringLiteral("120%"));
    EXPECT_EQ(one->pictureNumber(), 2);
    EXPECT_EQ(other->SizeRT->text(), QStringLiteral("100%"));
    EXPECT_EQ(other->pictureNumber(), 1);
    EXPECT_EQ(other->windowTitle(), QStringLiteral("p1.jpg"));

    QPointer<TViewer> closed = one;
    one->Exit1->trigger();
    settle();
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(other->isVisible());
    // The second viewer still has its picture after the first has been destroyed, so closing one
    // takes nothing away from the other.
    EXPECT_EQ(other->Image1->picture().size(), QSize(40, 30));
}

} // namespace
