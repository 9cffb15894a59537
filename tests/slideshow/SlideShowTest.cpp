#include "viewer/ViewerTestSupport.h"

#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "slideshow/SlideDlg.h"
#include "slideshow/SlideFit.h"
#include "support/FakeFrames.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <mutex>

// The slide show: its dialog and settings, the course of a show, the click
// that stops it into a viewer, Esc, and pictures larger than the screen.
namespace {

TEST(SlideFit, LargerPicturesKeepTheirProportions)
{
    const QSize screen(1024, 768);
    const struct {
        QSize picture;
        std::optional<QRect> placed;
    } cases[] = {
        {QSize(1024, 768), std::nullopt},                   // the screen's own size: not scaled
        {QSize(100, 50), std::nullopt},
        {QSize(2000, 1000), QRect(1, 128, 1024, 512)},      // r = 2 > s: full width from 1
        {QSize(1000, 2000), QRect(320, 1, 384, 768)},       // r = 0.5: full height from 1
        {QSize(1025, 768), QRect(1, 0, 1024, 767)},         // one wider: height trunc(768/1025*1024) = 767
        {QSize(1024, 769), QRect(1, 1, 1022, 768)},         // one higher: width trunc(1024/769*768) = 1022
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.width()) + "x" + std::to_string(c.picture.height()));
        EXPECT_EQ(fitToScreen(c.picture, screen), c.placed);
    }
}

class SlideShowTest : public ViewerTest {
protected:
    std::unique_ptr<TSlideDlg> dialog()
    {
        return std::make_unique<TSlideDlg>(*main->viewerCommands, Profile(iniPath()), main.get());
    }
    // Runs the event loop until the dialog has ended.
    static bool ended(TSlideDlg& dlg, int ms = 5000)
    {
        return QTest::qWaitFor([&dlg] { return dlg.result() != 0; }, ms);
    }
    static TViewer* showWindow(TSlideDlg& dlg) { return dlg.SlideViewer.data(); }
};

TEST_F(SlideShowTest, TheDialogStartsFromItsSettingsAndCancelKeepsNothing)
{
    buildNumbered(2);
    const auto fresh = dialog();
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("スライド表示設定"));
    EXPECT_EQ(fresh->Label1->text(), QStringLiteral("表示秒数（&T)"));
    EXPECT_EQ(fresh->Label2->text(), QStringLiteral("スライド表示中画面クリックするとその画像で止まります。"));
    EXPECT_EQ(fresh->StartImage->item(0)->text(), QStringLiteral("カレント(選択されている)画像"));
    EXPECT_EQ(fresh->StartImage->item(1)->text(), QStringLiteral("先頭の画像"));
    EXPECT_EQ(fresh->StartImage->itemIndex(), 0);
    EXPECT_EQ(fresh->SpinSecond->value(), 3);
    EXPECT_EQ(fresh->stepInterval(), 3001);
    fresh->CancelBtn->click();
    EXPECT_EQ(fresh->result(), QDialog::Rejected);
    EXPECT_FALSE(settings.read(QStringLiteral("Pixvoran.ini")).contains("SlideShow"));

    settings.write(QStringLiteral("Pixvoran.ini"), "[SlideShow]\r\nStartImage=7\r\nInterval=5000\r\n");
    const auto stored = dialog();
    EXPECT_EQ(stored->StartImage->itemIndex(), 1);   // anything but 0: the first picture
    EXPECT_EQ(stored->SpinSecond->value(), 999);
}

// The start choice by keyboard, as radio groups work on every desktop: the
// group's access key and Shift+Tab land on the checked item, the arrow keys
// move the choice (round the group), Tab leaves the group.
TEST_F(SlideShowTest, TheStartChoiceWorksByKeyboard)
{
    buildNumbered(2);
    const auto dlg = dialog();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QRadioButton* current = dlg->StartImage->item(0);
    QRadioButton* first = dlg->StartImage->item(1);
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto inSpin = [&] { return focused() == dlg->SpinSecond || dlg->SpinSecond->isAncestorOf(focused()); };

    dlg->StartImage->setItemIndex(1);
    dlg->SpinSecond->setFocus();
    QTest::keyClick(dlg.get(), Qt::Key_S, Qt::AltModifier);   // 開始画像(&S)
    EXPECT_EQ(focused(), first);
    EXPECT_EQ(dlg->StartImage->itemIndex(), 1);

    const struct {
        Qt::Key key;
        int index;   // checked and focused after it
    } steps[] = {
        {Qt::Key_Up, 0}, {Qt::Key_Up, 1},   {Qt::Key_Down, 0}, {Qt::Key_Down, 1},
        {Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(focused(), step.key);
        EXPECT_EQ(dlg->StartImage->itemIndex(), step.index);
        EXPECT_EQ(focused(), dlg->StartImage->item(step.index));
    }

    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_TRUE(inSpin());
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), current);   // item 0 is checked now
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_TRUE(inSpin());
    QTest::keyClick(focused(), Qt::Key_Backtab);
    EXPECT_EQ(focused(), first);
    QTest::keyClick(focused(), Qt::Key_Space);   // Space keeps the focused item checked
    EXPECT_EQ(dlg->StartImage->itemIndex(), 1);

    // The choice made by keyboard is the one the show starts with.
    main->Image1MouseMove(2);
    dlg->OKBtn->click();
    ASSERT_TRUE(showWindow(*dlg));
    EXPECT_EQ(showWindow(*dlg)->pictureNumber(), 1);
    dlg->LastImage(true);
}

TEST_F(SlideShowTest, AShowFromTheSelectedPictureToTheLast)
{
    buildNumbered(4);
    main->Image1MouseMove(2);
    for (int n = 1; n <= 4; ++n)
        main->shown.cell(n).Labeldpi.clear();
    const auto dlg = dialog();
    dlg->SpinSecond->setValue(0);
    dlg->OKBtn->click();
    EXPECT_TRUE(settings.read(QStringLiteral("Pixvoran.ini")).contains("[SlideShow]\r\nStartImage=0\r\nInterval=0\r\n"));
    QPointer<TViewer> show = showWindow(*dlg);
    ASSERT_TRUE(show);
    EXPECT_EQ(show->pictureNumber(), 2);
    EXPECT_TRUE(show->isFullScreen());
    EXPECT_FALSE(show->menuBar()->isVisible());
    EXPECT_EQ(dlg->Timer1->interval(), 1);   // 0 seconds: a 1 ms step

    ASSERT_TRUE(ended(*dlg));
    settle();
    EXPECT_FALSE(show);   // the window went with the show
    EXPECT_FALSE(dlg->Timer1->isActive());
    // Every picture that was on screen wrote its pixel size; the first did not show.
    EXPECT_EQ(main->shown.cell(1).Labeldpi, QString());
    EXPECT_EQ(main->shown.cell(2).Labeldpi, QStringLiteral("41×31(ﾋﾟｸｾﾙ)"));
    EXPECT_EQ(main->shown.cell(3).Labeldpi, QStringLiteral("42×32(ﾋﾟｸｾﾙ)"));
    EXPECT_EQ(main->shown.cell(4).Labeldpi, QStringLiteral("43×33(ﾋﾟｸｾﾙ)"));
}

TEST_F(SlideShowTest, TheFirstPictureChoiceAndTheLastPictureAlone)
{
    buildNumbered(3);
    main->Image1MouseMove(3);
    {
        // From the selected last picture: one interval, then the end.
        const auto dlg = dialog();
        dlg->SpinSecond->setValue(0);
        dlg->OKBtn->click();
        ASSERT_TRUE(showWindow(*dlg));
        EXPECT_EQ(showWindow(*dlg)->pictureNumber(), 3);
        EXPECT_FALSE(showWindow(*dlg)->NextImage->isEnabled());
        EXPECT_TRUE(dlg->Timer1->isActive());
        ASSERT_TRUE(ended(*dlg));
    }
    settle();
    // 先頭の画像: picture 1 whatever is selected, no previous picture.
    const auto dlg = dialog();
    dlg->StartImage->setItemIndex(1);
    dlg->SpinSecond->setValue(999);
    dlg->OKBtn->click();
    ASSERT_TRUE(showWindow(*dlg));
    EXPECT_EQ(showWindow(*dlg)->pictureNumber(), 1);
    EXPECT_FALSE(showWindow(*dlg)->PrevImage->isEnabled());
    dlg->LastImage(true);
}

TEST_F(SlideShowTest, AClickStopsTheShowIntoAViewerOfThatPicture)
{
    build({{QStringLiteral("a.jpg"), QSize(300, 200)}, {QStringLiteral("b.jpg"), QSize(120, 90)}});
    main->Image1MouseMove(1);
    const auto dlg = dialog();
    dlg->SpinSecond->setValue(999);
    dlg->OKBtn->click();
    QPointer<TViewer> show = showWindow(*dlg);
    ASSERT_TRUE(show);
    // The picture stands at its own size in the middle; a click anywhere stops.
    EXPECT_EQ(show->Image1->pictureRect(), QRect(QPoint((1024 - 300) / 2, (768 - 200) / 2), QSize(300, 200)));
    QTest::mouseClick(show->Image1, Qt::LeftButton, {}, QPoint(5, 5));

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->Timer1->isActive());
    ASSERT_TRUE(show);
    EXPECT_TRUE(show->isVisible());
    EXPECT_FALSE(show->isFullScreen());
    EXPECT_TRUE(show->menuBar()->isVisible());
    EXPECT_EQ(show->windowTitle(), QStringLiteral("a.jpg"));
    EXPECT_EQ(show->Image1->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(show->zoom(), 100);
    EXPECT_EQ(main->shown.SelectedThumb(), 1);
    // An ordinary viewer now: paging goes on from here.
    show->NextImageClick();
    EXPECT_EQ(show->windowTitle(), QStringLiteral("b.jpg"));
    EXPECT_EQ(main->shown.SelectedThumb(), 1);   // paging does not select
}

// The show decodes its next picture in the viewers' cache: stopped into a
// viewer, the viewer pages to that picture without decoding it again.
TEST_F(SlideShowTest, TheViewerAStoppedShowLeavesPagesToThePictureTheShowDecodedAhead)
{
    buildNumbered(3);
    PictureCache& cache = main->viewerCommands->pictures();
    std::mutex mutex;
    QStringList decoded;
    cache.setObserver([&](const QString& path, PictureCache::DecodeEnd, bool) {
        std::lock_guard lock(mutex);
        decoded << QFileInfo(path).fileName();
    });
    main->Image1MouseMove(1);
    const auto dlg = dialog();
    dlg->SpinSecond->setValue(999);
    dlg->OKBtn->click();
    QPointer<TViewer> show = showWindow(*dlg);
    ASSERT_TRUE(show);
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg->Timer1->isActive(); }));   // p2 is ready
    QTest::mouseClick(show->Image1, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(show);
    cache.waitUntilIdle();

    show->NextImageClick();
    EXPECT_EQ(show->windowTitle(), QStringLiteral("p2.jpg"));
    EXPECT_EQ(show->pictureNumber(), 2);
    EXPECT_EQ(show->Image1->picture().size(), QSize(41, 31));
    QCoreApplication::sendPostedEvents();   // (its neighbours are held once it is painted)
    cache.waitUntilIdle();
    cache.setObserver({});
    EXPECT_EQ(decoded, QStringList({"p1.jpg", "p2.jpg", "p3.jpg"}));   // each once
    EXPECT_EQ(cache.statistics().served, 1);
}

TEST_F(SlideShowTest, EscapeOrClosingTheWindowEndsTheShowCleanly)
{
    buildNumbered(3);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "close");
        const auto dlg = dialog();
        dlg->SpinSecond->setValue(999);
        dlg->OKBtn->click();
        QPointer<TViewer> show = showWindow(*dlg);
        ASSERT_TRUE(show);
        if (escape)
            QTest::keyClick(show, Qt::Key_Escape);
        else
            show->close();
        settle();
        EXPECT_FALSE(show);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_FALSE(dlg->Timer1->isActive());
    }
}

TEST_F(SlideShowTest, APictureLargerThanTheScreenIsFittedAndOnlyItStopsTheShow)
{
    build({{QStringLiteral("wide.jpg"), QSize(2000, 1000)}});
    const auto dlg = dialog();
    dlg->OKBtn->click();
    QPointer<TViewer> show = showWindow(*dlg);
    ASSERT_TRUE(show);
    EXPECT_EQ(show->Image1->pictureRect(), QRect(1, 128, 1024, 512));
    QTest::mouseClick(show->Image1, Qt::LeftButton, {}, QPoint(500, 50));   // on the black above it
    EXPECT_EQ(dlg->result(), 0);
    QTest::mouseClick(show->Image1, Qt::LeftButton, {}, QPoint(500, 300));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_TRUE(show);
    EXPECT_EQ(show->Image1->size(), QSize(2000, 1000));
}

// The viewer a click leaves behind is placed as a viewer that opens: its
// frame on the screen, title bar and all (a frame of 1 with a title bar of
// 19 and a bottom edge of 5 here).
TEST_F(SlideShowTest, AShowStoppedOnALargePictureLeavesItsViewerWholeOnTheScreen)
{
    FakeFrames frames;
    frames.frameEveryWindow(QMargins(1, 20, 1, 5));
    setScreenSizeForTesting(QSize(1280, 1024));
    build({{QStringLiteral("wide.jpg"), QSize(2000, 1000)}});
    const auto dlg = dialog();
    dlg->OKBtn->click();
    QPointer<TViewer> show = showWindow(*dlg);
    ASSERT_TRUE(show);
    QTest::mouseClick(show->Image1, Qt::LeftButton, {}, QPoint(640, 512));
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_TRUE(show);
    EXPECT_EQ(show->geometry().marginsAdded(QMargins(1, 20, 1, 5)), QRect(0, 0, 1280, 1024));
}

TEST_F(SlideShowTest, ANextPictureThatCannotBeLoadedKeepsTheShowOnTheCurrentOne)
{
    buildNumbered(2);
    pictures.write(QStringLiteral("p2.jpg"), "broken now");
    dialogs.answer(Dialogs::Answer::Ok);
    const auto dlg = dialog();
    dlg->SpinSecond->setValue(0);
    dlg->StartImage->setItemIndex(1);
    dlg->OKBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs.messages().empty(); }, 5000));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("ファイルp2.jpgは展開できない形式でした。")});
    QTest::qWait(50);
    EXPECT_FALSE(dlg->Timer1->isActive());
    EXPECT_EQ(dlg->result(), 0);
    ASSERT_TRUE(showWindow(*dlg));
    EXPECT_EQ(showWindow(*dlg)->pictureNumber(), 1);
    dlg->LastImage(true);
}

// The menu item runs the dialog only while pictures are shown.
TEST_F(SlideShowTest, TheMenuItemNeedsPictures)
{
    item("Slide")->trigger();
    EXPECT_TRUE(dialogs.calls().empty());
    buildNumbered(1);
    dialogs.runDialog([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("スライド表示設定"));
        return int(QDialog::Rejected);
    });
    item("Slide")->trigger();
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

} // namespace
