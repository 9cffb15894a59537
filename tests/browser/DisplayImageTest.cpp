/*
 * Fills a temporary folder with small pictures and other files, runs DisplayImage on it and checks
 * the cells, file lists, menu items, window state and message boxes that result. Answers to
 * expected boxes are queued before the call, since the boxes come up while it runs. To act in the
 * middle of a build, a test starts a timer beforehand; it fires when the build processes events
 * and reaches the progress dialog through the main window. Further tests call the thumbnail lookup
 * and folder drop directly, or check the text formatting, the progress dialog's flags and the file
 * list window's layout without a build.
 */
#include "browser/ThumbnailBrowser.h"
#include "app/TMain.h"
#include "grid/PlateTexts.h"
#include "controls/TBreakDlg.h"
#include "browser/TFileListWin.h"
#include "browser/ThumbnailGrid.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "support/MainWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// One flat colour, so that a reduced copy of the picture still has the same colour at its centre
// and a test can recognise it there.
QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// JPEG coding and scaling shift colours slightly, so each channel may be off by up to 11: red 200
// matches 189 to 211, but not 212.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12
        && std::abs(a.blue() - b.blue()) < 12;
}

// Adds picture writing and mid-build hooks to the base fixture, from which the tests take the main
// window, file list window, picture folder and scripted dialogs.
class DisplayImageTest : public MainWindowTest {
protected:
    // The name is used as given, extension included, so a test can put valid JPEG data under a
    // name such as photo.gif.
    void jpeg(const QString& name, int width, int height, QColor colour = Qt::red) const
    {
        writeJpeg(pictures.file(name), solid(width, height, colour), 90, false);
    }
    void bmp(const QString& name, int width, int height, QColor colour = Qt::blue) const
    {
        writeBmp(pictures.file(name), solid(width, height, colour));
    }

    // Keeps the row order, so comparing the result with a list checks the sorting as well as the
    // contents.
    QStringList listed(QListWidget* list) const
    {
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }

    // Runs `step` every time the build lets events through, with the text the
    // progress dialog shows.
    void duringBuild(std::function<void(TBreakDlg&)> step)
    {
        // Acting at a given picture needs the progress shown after every one.
        main->build.progressInterval = std::chrono::nanoseconds(0);
        // Owned by the main window and never stopped here, so it goes on firing through any later
        // build in the same test. A step that must act only once has to guard itself.
        auto* timer = new QTimer(main.get());
        // With a zero interval the timer is due each time the build processes events, so no
        // picture is missed; the same picture may be seen more than once.
        timer->setInterval(0);
        // The step is captured by value because this function returns before the timer first
        // fires. Outside a build there is no dialog to find, and the step is skipped.
        QObject::connect(timer, &QTimer::timeout, main.get(), [this, step] {
            if (auto* progress = main->findChild<TBreakDlg*>(QStringLiteral("BreakDlg")))
                step(*progress);
        });
        timer->start();
    }

};

TEST_F(DisplayImageTest, PicturesBecomeCellsAndOtherFilesAreListed)
{
    // Created out of order and in mixed case: the expected order a, B, c ignores case, whereas a
    // plain byte comparison would put B.JPEG first.
    jpeg(QStringLiteral("c.jpg"), 640, 480);
    bmp(QStringLiteral("a.bmp"), 30, 40);
    jpeg(QStringLiteral("B.JPEG"), 50, 50);
    pictures.write(QStringLiteral("notes.txt"), "text");
    pictures.write(QStringLiteral("z.html"), "<p>");
    // The temporary file of a copy going on (or cut off by a kill) is none
    // of the user's files: listed neither as a picture nor as another file.
    pictures.write(QStringLiteral(".zelvora-partial-kvAxTE"), QByteArray(4096, 'j'));
    // The file must be open for its time to be set. A one-digit month and day are chosen to show
    // the padding with a space in "1999/ 3/ 5".
    QFile dated(pictures.file(QStringLiteral("a.bmp")));
    ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
    ASSERT_TRUE(dated.setFileTime(QDateTime(QDate(1999, 3, 5), QTime(12, 0)), QFileDevice::FileModificationTime));
    dated.close();

    main->DisplayImage(1);

    // Stops the test here on a wrong count, because cells 1 to 3 are read below. Cells are
    // numbered from 1, list rows from 0.
    ASSERT_EQ(main->shown.count(), 3);
    EXPECT_EQ(listed(fileList.FileList), QStringList({"a.bmp", "B.JPEG", "c.jpg"}));
    EXPECT_EQ(listed(fileList.ListBox1), QStringList({"notes.txt", "z.html"}));
    for (int row = 0; row < fileList.ListBox1->count(); ++row)
        EXPECT_FALSE(fileList.ListBox1->item(row)->icon().isNull()) << row;

    const ThumbCell& first = main->shown.cell(1);
    EXPECT_EQ(first.LabelName, QStringLiteral("a.bmp"));
    EXPECT_EQ(first.Labeldpi, QStringLiteral("30×40(ﾋﾟｸｾﾙ)"));
    // The expected text is worked out from the size on disk, so the test doesn't depend on how
    // many bytes the BMP writer produces.
    EXPECT_EQ(first.LabelSize, sizeText(QFileInfo(pictures.file(QStringLiteral("a.bmp"))).size()));
    EXPECT_EQ(first.LabelTime, QStringLiteral("1999/ 3/ 5"));
    const ThumbCell& third = main->shown.cell(3);
    EXPECT_EQ(third.Labeldpi, QStringLiteral("640×480(ﾋﾟｸｾﾙ)"));

    // Each cell is where the grid formulas put it, holding only its reduced picture.
    const GridMetrics metrics = main->browser->gridMetrics();
    EXPECT_EQ(metrics.colCount, CalcCol(main->width(), metrics));
    for (int n = 1; n <= 3; ++n) {
        const ThumbCell& cell = main->shown.cell(n);
        // The original sizes are given in sorted order: a.bmp is 30×40, B.JPEG 50×50 and c.jpg
        // 640×480. The bitmap must have the size of the placed picture, not that of the file.
        const CellPlacement place =
            placeCell(n, n == 1 ? QSize(30, 40) : n == 2 ? QSize(50, 50) : QSize(640, 480), metrics);
        EXPECT_EQ(cell.number, n);
        EXPECT_EQ(cell.frame, place.frame) << n;
        EXPECT_EQ(cell.plate, place.plate) << n;
        EXPECT_EQ(cell.bitmap.size(), place.picture.size()) << n;
    }

    // The first picture is selected after a build, and the selection has to agree in three places:
    // cell 1, row 0 of the file list and the caption of the popup menu.
    EXPECT_EQ(main->shown.SelectedThumb(), 1);
    EXPECT_EQ(main->shown.SelectedThumb(), first.number);
    EXPECT_EQ(fileList.FileList->currentRow(), 0);
    EXPECT_EQ(item("PopParent")->text(), QStringLiteral("a.bmp"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Zelvora - [") + pictures.path() + QStringLiteral("]"));
    EXPECT_EQ(main->statusText(), QStringLiteral("Enter押下か右ｸﾘｯｸで各画像に対応するﾒﾆｭｰが出ます"));
    EXPECT_TRUE(item("SaveAs1")->isEnabled());
    EXPECT_TRUE(item("HTML1")->isEnabled());
    EXPECT_TRUE(item("AddBookMark")->isEnabled());
    EXPECT_TRUE(item("Show1")->isVisible());
    // Both windows are disabled while a build runs, so this checks that they are given back at the
    // end.
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(fileList.isEnabled());
    EXPECT_FALSE(main->build.Busy);
    // Hidden children are found too, so the progress dialog must really be gone and not just out
    // of sight.
    EXPECT_EQ(main->findChild<TBreakDlg*>(), nullptr);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(DisplayImageTest, TheGridPaintsEachCellsPicture)
{
    // Two clearly different colours, one in a wide and one in a tall picture, so swapped or
    // misplaced cells would show.
    jpeg(QStringLiteral("a.jpg"), 80, 60, QColor(200, 30, 30));
    bmp(QStringLiteral("b.bmp"), 60, 80, QColor(30, 30, 200));
    main->DisplayImage(1);
    ASSERT_EQ(main->shown.count(), 2);

    // Grabbing renders the whole widget, including parts scrolled out of view, so the cells' own
    // coordinates can be used as pixel positions.
    const QImage painted = main->grid->grab().toImage();
    EXPECT_TRUE(near(painted.pixelColor(main->shown.cell(1).picture.center()), QColor(200, 30, 30)));
    EXPECT_TRUE(near(painted.pixelColor(main->shown.cell(2).picture.center()), QColor(30, 30, 200)));
    // The frame around a picture is not the picture.
    const QPoint frameEdge = main->shown.cell(2).frame.topLeft() + QPoint(1, 1);
    EXPECT_FALSE(near(painted.pixelColor(frameEdge), QColor(30, 30, 200)));
    // The scrolling area covers every cell.
    EXPECT_GE(main->grid->width(), main->shown.cell(2).plate.right() + 1);
}

TEST_F(DisplayImageTest, FolderWithNothingToShow)
{
    pictures.write(QStringLiteral("a.txt"), "text");
    pictures.write(QStringLiteral("b.doc"), "text");

    // Queued ahead, because the box is shown and answered before DisplayImage returns.
    dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);
    // Must hold before front() is read below.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const auto box = dialogs.messages().front();
    EXPECT_EQ(box.caption, QStringLiteral("開けません"));
    EXPECT_EQ(box.text, pictures.path() + QStringLiteral("に表示対象がありません"));
    EXPECT_FALSE(box.hasOwner);
    // The other files are listed even though the folder has no picture to show.
    EXPECT_EQ(listed(fileList.ListBox1), QStringList({"a.txt", "b.doc"}));
    EXPECT_EQ(main->shown.count(), 0);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Zelvora"));
    EXPECT_TRUE(main->statusText().isEmpty());

    // Silently (as at start-up): no box, and the picture commands are off.
    dialogs.clear();
    // Argument 0 leaves out the box and switches the picture commands off; the next test shows
    // that with argument 1 they stay as they were.
    main->DisplayImage(0);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(item("SaveAs1")->isEnabled());
    EXPECT_FALSE(item("HTML1")->isEnabled());
    EXPECT_FALSE(item("AddBookMark")->isEnabled());
    EXPECT_FALSE(item("Show1")->isVisible());
}

TEST_F(DisplayImageTest, ReportedEmptyFolderLeavesThePictureCommandsAsTheyWere)
{
    jpeg(QStringLiteral("a.jpg"), 20, 20);
    main->DisplayImage(1);
    // The commands must be on beforehand, or finding them on at the end would prove nothing.
    ASSERT_TRUE(item("Show1")->isVisible());

    // The second build then finds an empty folder. Its cells are cleared, but the commands from
    // the first build remain.
    QFile::remove(pictures.file(QStringLiteral("a.jpg")));
    dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);
    EXPECT_EQ(main->shown.count(), 0);
    EXPECT_TRUE(item("Show1")->isVisible());
    EXPECT_TRUE(item("SaveAs1")->isEnabled());
}

TEST_F(DisplayImageTest, UndecodablePicturesAreReportedAndListedAndTheBuildGoesOn)
{
    // The two good pictures stand first and last in name order, so f.bmp becoming a cell shows
    // that the build got past all four failures.
    jpeg(QStringLiteral("a.jpg"), 20, 20);
    pictures.write(QStringLiteral("b.jpg"), QByteArray());                 // empty
    pictures.write(QStringLiteral("c.bmp"), "this is text, not a bitmap");
    // Valid JPEG data, yet it must fail: the extension decides how a file is decoded, not its
    // contents.
    writeJpeg(pictures.file(QStringLiteral("d.bmp")), solid(8, 8, Qt::green), 80, false);  // JPEG named .bmp
    pictures.write(QStringLiteral("e.jpeg"), QByteArray(500, '\x17'));     // random bytes
    bmp(QStringLiteral("f.bmp"), 20, 20);

    // One answer for each of the four undecodable files.
    for (int i = 0; i < 4; ++i)
        dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);

    EXPECT_EQ(listed(fileList.FileList), QStringList({"a.jpg", "f.bmp"}));
    // A picture that can't be decoded moves to the list of other files, so it doesn't vanish from
    // the window.
    EXPECT_EQ(listed(fileList.ListBox1), QStringList({"b.jpg", "c.bmp", "d.bmp", "e.jpeg"}));
    const auto boxes = dialogs.messages();
    ASSERT_EQ(boxes.size(), 4u);
    const char* names[] = {"b.jpg", "c.bmp", "d.bmp", "e.jpeg"};
    // The boxes come in name order, the order in which the build reaches the files.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[i].text, QStringLiteral("ファイル") + QString::fromLatin1(names[i])
                                     + QStringLiteral("は展開できない形式でした。"));
        EXPECT_EQ(boxes[i].icon, Dialogs::Icon::Error);
        EXPECT_EQ(boxes[i].buttons, Dialogs::Buttons::Ok);
    }
    EXPECT_EQ(main->shown.SelectedThumb(), 1);
}

// The progress dialog stays on top of every other window, so a box shown
// while it is up belongs to it and stands above it.
TEST_F(DisplayImageTest, BoxesDuringTheBuildBelongToTheProgressDialog)
{
    jpeg(QStringLiteral("a.jpg"), 20, 20);
    pictures.write(QStringLiteral("b.jpg"), "no picture");
    jpeg(QStringLiteral("c.jpg"), 20, 20);
    jpeg(QStringLiteral("d.jpg"), 20, 20);
    // b.jpg has already raised its error box when c.jpg is displayed, so stopping here gives one
    // box of each kind: a decoding error and the notice of the interrupt.
    duringBuild([&](TBreakDlg& progress) {
        if (progress.FileNm->text() == QStringLiteral("c.jpg")) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent delivers at once and doesn't take ownership, so the event can live on the
            // stack.
            QApplication::sendEvent(&progress, &escape);
        }
    });
    dialogs.answer(Dialogs::Answer::Ok);
    dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);

    EXPECT_EQ(dialogs.messageTexts(), QStringList({QStringLiteral("ファイルb.jpgは展開できない形式でした。"),
                                                   QStringLiteral("処理は中断されました")}));
    for (const ScriptedDialogs::Call& box : dialogs.messages())
        EXPECT_EQ(box.ownerName, QStringLiteral("BreakDlg")) << box.text.toStdString();
}

TEST(BreakDlgTest, HasATitleButNoTitleBarButtons)
{
    bool breakRequested = false;
    TBreakDlg dialog(breakRequested);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // Without this hint Qt would add the platform's default title bar buttons to those asked for.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    // The flags are combined into one mask, so a single one of them being set makes the check
    // fail.
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint));
}

TEST_F(DisplayImageTest, InterruptAfterTheTenthPicture)
{
    // Two digits with a leading zero make name order equal number order; without it p10 would sort
    // before p2.
    for (int i = 1; i <= 14; ++i)
        jpeg(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 16, 12);

    int clicks = 0;
    duringBuild([&](TBreakDlg& progress) {
        // Checked on each step, so the windows have to stay disabled and Busy set for the whole
        // build, not just at its start.
        EXPECT_FALSE(main->isEnabled());
        EXPECT_FALSE(fileList.isEnabled());
        EXPECT_TRUE(main->build.Busy);
        EXPECT_EQ(progress.DirNm->text(), QStringLiteral(" ") + pictures.path());
        // A name is displayed before its picture is loaded. With p11.jpg showing, ten cells are
        // finished, and a click now must leave exactly those ten.
        if (progress.FileNm->text() == QStringLiteral("p11.jpg") && progress.isVisible()) {
            progress.Button1->click();
            ++clicks;
        }
    });
    dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);

    // A second click would mean that the build went on processing events with the dialog up after
    // the stop was requested.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(main->shown.count(), 10);
    EXPECT_EQ(fileList.FileList->count(), 10);
    EXPECT_EQ(dialogs.messageTexts(), QStringList({"処理は中断されました"}));
    // An interrupted build that has some cells finishes normally, with the same status text as a
    // complete one.
    EXPECT_EQ(main->statusText(), QStringLiteral("Enter押下か右ｸﾘｯｸで各画像に対応するﾒﾆｭｰが出ます"));
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(fileList.isEnabled());
    EXPECT_FALSE(main->build.Busy);
}

// However fast the pictures come, the progress is shown and events are let
// through once a frame, not once a picture; an interrupt made then is acted
// on at once.
TEST_F(DisplayImageTest, ProgressIsShownOnceAFrame)
{
    for (int i = 1; i <= 12; ++i)
        jpeg(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 16, 12);
    // Without a click the twelve pictures all become cells and no box appears. With a click during
    // the only pass of events, none does.
    const struct {
        bool click;
        int cells;
        QStringList messages;
    } cases[] = {
        {false, 12, {}},
        // Stopped before the first cell: the folder then has nothing shown.
        {true, 0, {QStringLiteral("処理は中断されました"), pictures.path() + QStringLiteral("に表示対象がありません")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click ? "clicked" : "not clicked");
        // The interval is set here and the timer made by hand because duringBuild would set the
        // interval to zero, which shows the progress after each picture.
        main->build.progressInterval = std::chrono::hours(1);  // one frame for the whole build
        QStringList shownNames;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, main.get(), [&] {
            auto* progress = main->findChild<TBreakDlg*>(QStringLiteral("BreakDlg"));
            if (!progress || !progress->isVisible())
                return;
            // One entry is added for each firing with the dialog visible, so a list holding only
            // p01.jpg proves that events were let through once in the whole build.
            shownNames << progress->FileNm->text();
            if (c.click)
                progress->Button1->click();
        });
        timer.start();
        dialogs.answer(Dialogs::Answer::Ok);
        main->DisplayImage(1);
        // Stopped before the checks, so it can't add names or click outside this case's build.
        timer.stop();

        EXPECT_EQ(shownNames, QStringList({"p01.jpg"}));
        EXPECT_EQ(main->shown.count(), c.cells);
        EXPECT_EQ(dialogs.messageTexts(), c.messages);
        EXPECT_FALSE(main->build.Busy);
        // Drops the recorded calls, so that the next case compares only its own messages.
        dialogs.clear();
    }
}

TEST_F(DisplayImageTest, SilentInterruptBeforeAnyCell)
{
    jpeg(QStringLiteral("a.jpg"), 16, 12);
    jpeg(QStringLiteral("b.jpg"), 16, 12);
    duringBuild([&](TBreakDlg& progress) {
        // Esc asks for the stop just as the button does.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&progress, &escape);
    });
    // Set before the build to suppress the notice that would otherwise follow the Esc key.
    // Argument 0 suppresses the empty folder box as well, so no dialog at all may appear.
    main->build.SilentBreak = true;
    main->DisplayImage(0);

    EXPECT_EQ(main->shown.count(), 0);
    // The build resets the flag itself; left set, it would silence the interrupt notice of a later
    // build too.
    EXPECT_FALSE(main->build.SilentBreak);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(item("Show1")->isVisible());
}

// A stop before the first cell, by the interrupt button or by closing the
// main window while the first picture loads.  The button reports the stop,
// and then the empty folder when the user asked for the folder; closing
// reports nothing, since the user is leaving, and the window then closes.
struct EarlyStopCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, as
    // GoogleTest requires.
    const char* name;
    // True closes the main window, false presses the button in the progress dialog.
    bool byClosing;
    // Passed to DisplayImage unchanged: 1 reports an empty folder, 0 keeps quiet about it.
    int reportEmpty;
    bool emptyBox;   // the "nothing to show" box follows the stop
};
// GoogleTest finds this by argument type and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const EarlyStopCase& c, std::ostream* os) { *os << c.name; }

// Joins the picture folder helpers with GoogleTest's parameter, which TEST_P needs for GetParam.
class EarlyStopTest : public DisplayImageTest, public ::testing::WithParamInterface<EarlyStopCase> {};

TEST_P(EarlyStopTest, StopBeforeAnyCell)
{
    const EarlyStopCase& c = GetParam();
    jpeg(QStringLiteral("a.jpg"), 16, 12);
    jpeg(QStringLiteral("b.jpg"), 16, 12);
    int closedCount = 0;
    QObject::connect(main.get(), &TMain::closed, [&closedCount] { ++closedCount; });
    bool stopped = false;
    duringBuild([&](TBreakDlg& progress) {
        if (stopped)
            return;
        // Set before acting, so a step that runs again during the close or the click can't act
        // twice.
        stopped = true;
        if (c.byClosing)
            main->close();
        else
            progress.Button1->click();
    });
    // Built in the order the boxes appear: first the notice of the stop, then the empty folder.
    // When the window is closed the list stays empty, and no answer is queued.
    QStringList expected;
    if (!c.byClosing) {
        dialogs.answer(Dialogs::Answer::Ok);
        expected << QStringLiteral("処理は中断されました");
    }
    if (c.emptyBox) {
        dialogs.answer(Dialogs::Answer::Ok);
        expected << pictures.path() + QStringLiteral("に表示対象がありません");
    }
    main->DisplayImage(c.reportEmpty);

    EXPECT_TRUE(stopped);
    EXPECT_EQ(main->shown.count(), 0);
    EXPECT_EQ(dialogs.messageTexts(), expected);
    EXPECT_FALSE(main->build.Busy);
    EXPECT_FALSE(main->build.SilentBreak);
    // The window must close exactly once, although the request came while the build was still
    // running.
    EXPECT_EQ(closedCount, c.byClosing ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EarlyStopTest,
    ::testing::Values(EarlyStopCase{"ButtonAskedFor", false, 1, true}, EarlyStopCase{"ButtonSilent", false, 0, false},
                      EarlyStopCase{"ClosingAskedFor", true, 1, false}, EarlyStopCase{"ClosingSilent", true, 0, false}),
    [](const ::testing::TestParamInfo<EarlyStopCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayImageTest, FileThatVanishesEndsTheBuildWithTheErrorBox)
{
    jpeg(QStringLiteral("a.jpg"), 16, 12);
    jpeg(QStringLiteral("b.jpg"), 16, 12);
    jpeg(QStringLiteral("c.jpg"), 16, 12);
    // The folder has already been read when a.jpg is displayed, so the build still expects c.jpg.
    // It makes cells of a.jpg and b.jpg and then fails on the missing file.
    duringBuild([&](TBreakDlg& progress) {
        if (progress.FileNm->text() == QStringLiteral("a.jpg"))
            QFile::remove(pictures.file(QStringLiteral("c.jpg")));
    });
    // The title is set in the part of the finish that an error skips, so it is compared with its
    // value before the build.
    const QString titleBefore = main->windowTitle();
    dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);

    EXPECT_EQ(main->shown.count(), 2);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const auto box = dialogs.messages().front();
    EXPECT_EQ(box.icon, Dialogs::Icon::Error);
    EXPECT_EQ(box.caption, QStringLiteral("Zelvora"));
    EXPECT_TRUE(box.text.contains(QStringLiteral("c.jpg"))) << box.text.toStdString();
    // Both windows work again; the rest of the finish is skipped.
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(fileList.isEnabled());
    EXPECT_FALSE(main->build.Busy);
    EXPECT_EQ(main->findChild<TBreakDlg*>(), nullptr);
    EXPECT_EQ(main->windowTitle(), titleBefore);
    // 0 means that no cell is selected, since cells are numbered from 1.
    EXPECT_EQ(main->shown.SelectedThumb(), 0);
}

// A name that is not valid UTF-8 (a file from an old system or another
// encoding) cannot be spelled back to the file system, so the program could
// never open it: it is left out, and the pictures after it still become
// cells, with no message.
TEST_F(DisplayImageTest, ANameThatIsNotUtf8IsLeftOutAndTheBuildGoesOn)
{
    jpeg(QStringLiteral("a.jpg"), 16, 12);
    jpeg(QStringLiteral("c.jpg"), 16, 12);
    jpeg(QStringLiteral("d.jpg"), 16, 12);
    // "b<0xFF>.jpg" and a Shift-JIS "写真.jpg" (0x8E 0xCA 0x90 0x5E), made
    // with the bytes themselves.
    const QByteArray folder = QFile::encodeName(pictures.path());
    // Neither name is valid UTF-8: the byte 0xFF never occurs in it, and 0x8E can't begin a
    // character. The dot also ends each hex escape, which would otherwise swallow any hex digits
    // that follow.
    const QByteArray oddNames[] = {QByteArray("b\xFF.jpg"), QByteArray("\x8E\xCA\x90\x5E.jpg")};
    // The temporary folder is removed through Qt, which cannot name them either.
    const auto removeOddNames = qScopeGuard([&] {
        // Set up before the links are made, so the names are removed even when an ASSERT leaves
        // the test early. Unlinking a name that was never created just fails without effect.
        for (const QByteArray& name : oddNames)
            ::unlink((folder + name).constData());
    });
    // Hard links to a good picture, made with the system call because a QString can't carry these
    // bytes. The contents decode, so only the name can be the reason for leaving them out.
    for (const QByteArray& name : oddNames)
        ASSERT_EQ(::link(QFile::encodeName(pictures.file(QStringLiteral("a.jpg"))).constData(),
                         (folder + name).constData()),
                  0);

    main->DisplayImage(1);

    EXPECT_EQ(main->shown.count(), 3);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(main->build.Busy);
    QStringList names = listed(fileList.FileList);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")}));
}

// A FIFO and devices named like pictures are no regular files: the folder
// shows without them, at once (reading them would wait forever, or never
// end), and nothing is reported.
TEST_F(DisplayImageTest, FifoAndDevicesNamedLikePicturesAreLeftOut)
{
    jpeg(QStringLiteral("a.jpg"), 16, 12);
    // Opening a FIFO for reading blocks until there is a writer, and here none ever comes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pictures.file(QStringLiteral("fifo.jpg"))).constData(), 0644), 0);
    // QFile::link makes a symbolic link, so the check has to follow it to the device and not stop
    // at the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), pictures.file(QStringLiteral("zero.bmp"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), pictures.file(QStringLiteral("random.jpg"))));
    // Creating a device node needs root's rights; for other users the FIFO and the two links have
    // to do.
    if (::geteuid() == 0) // a device node of its own (the null device's numbers)
        ASSERT_EQ(::mknod(QFile::encodeName(pictures.file(QStringLiteral("null.jpeg"))).constData(),
                          S_IFCHR | 0644, ::makedev(1, 3)),
                  0);

    main->DisplayImage(1);

    EXPECT_EQ(listed(fileList.FileList), QStringList{QStringLiteral("a.jpg")});
    // The left-out entries must not turn up among the other files either.
    EXPECT_TRUE(listed(fileList.ListBox1).isEmpty());
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(main->build.Busy);
}

// A file that turns into something unreadable while the build is on its way
// to it: emptied, it is reported as not decodable and the build goes on;
// replaced by a FIFO, it is a file that cannot be read, which ends the build
// with the error box instead of waiting on the FIFO.
TEST_F(DisplayImageTest, AFileThatChangesDuringTheBuildIsReportedNotWaitedFor)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        jpeg(QString::fromLatin1(name), 16, 12);
    bool changed = false;
    duringBuild([&](TBreakDlg& progress) {
        // Acts once, while a.jpg is displayed: the folder has been read by then, but b.jpg and
        // d.jpg haven't been loaded.
        if (changed || progress.FileNm->text() != QStringLiteral("a.jpg"))
            return;
        changed = true;
        QFile::resize(pictures.file(QStringLiteral("b.jpg")), 0);
        // The old file has to go first, because mkfifo fails on a name that exists.
        QFile::remove(pictures.file(QStringLiteral("d.jpg")));
        ::mkfifo(QFile::encodeName(pictures.file(QStringLiteral("d.jpg"))).constData(), 0644);
    });
    dialogs.answer(Dialogs::Answer::Ok);
    dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);

    ASSERT_TRUE(changed);
    const auto boxes = dialogs.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("ファイルb.jpgは展開できない形式でした。"));
    EXPECT_EQ(boxes[1].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("d.jpg"))) << boxes[1].text.toStdString();
    EXPECT_EQ(main->shown.count(), 2); // a.jpg and c.jpg
    EXPECT_FALSE(main->build.Busy);
    EXPECT_TRUE(main->isEnabled());
}

// 10,000 entries, of which 20 are pictures: the pictures become cells and
// the other files are listed, without a message.
TEST_F(DisplayImageTest, TenThousandEntriesOfWhichFewArePictures)
{
    // Makes note0000.txt to note9979.txt, which with the 20 pictures gives 10,000 entries.
    for (int i = 0; i < 9980; ++i) {
        QFile file(pictures.file(QStringLiteral("note%1.txt").arg(i, 4, 10, QLatin1Char('0'))));
        // Opening for writing creates the file; it stays empty and is closed when the object goes
        // out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        // p00.jpg to p19.jpg are made in name order, so the list can be compared with the build's
        // result directly.
        names << QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        jpeg(names.last(), 16, 12);
    }

    main->DisplayImage(1);

    EXPECT_EQ(main->shown.count(), 20);
    EXPECT_EQ(listed(fileList.FileList), names);
    EXPECT_EQ(fileList.ListBox1->count(), 9980);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(DisplayImageTest, PreparedThumbnailsAreFoundInOrder)
{
    // Each candidate is a picture of its own width, so the one loaded shows.
    struct Case {
        const char* label;
        QStringList present;   // candidates that exist, as "name:width"; "name:/" a folder, "name:!" broken
        int expectedWidth;     // 0: not decodable
    };
    // A candidate is the prefix "s_" plus the picture's base name, tried with .jpg, .bmp and .jpeg
    // in turn. The widths 11, 12, 13 and 40 tell which file was loaded.
    const Case cases[] = {
        {"same name first", {"s_a.jpg:11", "s_a.bmp:12", "s_a.jpeg:13"}, 11},
        {"then .bmp", {"s_a.bmp:12", "s_a.jpeg:13"}, 12},
        {"then .jpeg", {"s_a.jpeg:13"}, 13},
        {"none: the picture itself", {}, 40},
        {"a folder is no candidate", {"s_a.jpg:/", "s_a.jpeg:13"}, 13},
        {"a broken candidate has no fall-back", {"s_a.jpg:!", "s_a.bmp:12"}, 0},
    };
    jpeg(QStringLiteral("a.jpg"), 40, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each case, so candidates from the case before can't be found.
        TempFolder thumbs;
        for (const QString& entry : c.present) {
            const QString name = entry.section(QLatin1Char(':'), 0, 0);
            const QString what = entry.section(QLatin1Char(':'), 1);
            if (what == QLatin1String("/"))
                thumbs.makeFolder(name);
            else if (what == QLatin1String("!"))
                thumbs.write(name, "broken");
            else if (name.endsWith(QLatin1String(".bmp")))
                writeBmp(thumbs.file(name), solid(what.toInt(), 10, Qt::gray));
            else
                writeJpeg(thumbs.file(name), solid(what.toInt(), 10, Qt::gray), 80, false);
        }
        main->folder.ThumbDir = thumbs.path();
        main->folder.ThumbPrefix = QStringLiteral("s_");
        // Only a broken candidate raises a box. It isn't skipped in favour of the s_a.bmp beside
        // it: the first file found is the one that counts.
        if (c.expectedWidth == 0)
            dialogs.answer(Dialogs::Answer::Ok);

        Picture picture;
        QString pixelSize;
        const bool loaded = main->browser->PicLoadFile(picture, QStringLiteral("a.jpg"), pixelSize);
        EXPECT_EQ(loaded, c.expectedWidth != 0);
        if (loaded)
            EXPECT_EQ(picture.width(), c.expectedWidth);
        // Only the picture itself tells its pixel size.
        EXPECT_EQ(pixelSize, c.expectedWidth == 40 ? QStringLiteral("40×30(ﾋﾟｸｾﾙ)") : QString());
    }
}

TEST_F(DisplayImageTest, OnlyPictureExtensionsAreLoaded)
{
    // Valid JPEG data is written under each name, so a refusal can only come from the extension.
    // In photo.jpg.txt the last one decides.
    const char* notPictures[] = {"photo.gif", "photo", "photo.jpe", "photo.jpg.txt"};
    for (const char* name : notPictures) {
        jpeg(QString::fromLatin1(name), 8, 8);
        Picture picture;
        QString pixelSize;
        EXPECT_FALSE(main->browser->PicLoadFile(picture, QString::fromLatin1(name), pixelSize)) << name;
        EXPECT_TRUE(picture.isEmpty()) << name;
    }
    // The extension is compared without regard to case.
    jpeg(QStringLiteral("photo.JPEG"), 8, 8);
    Picture picture;
    QString pixelSize;
    EXPECT_TRUE(main->browser->PicLoadFile(picture, QStringLiteral("photo.JPEG"), pixelSize));
    // Covers the refused names too: a wrong extension returns false without a box, unlike a
    // picture that fails to decode.
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(DisplayImageTest, DroppedItemsOpenAFolder)
{
    const QString other = pictures.makeFolder(QStringLiteral("other"));
    writeJpeg(other + QStringLiteral("x.jpg"), solid(10, 10, Qt::red), 80, false);
    jpeg(QStringLiteral("a.jpg"), 10, 10);
    jpeg(QStringLiteral("b.jpg"), 10, 10);

    // Set to values that the drop must clear, since prepared thumbnails belong to the folder being
    // left.
    main->folder.ThumbDir = QStringLiteral("/somewhere/");
    main->folder.ThumbPrefix = QStringLiteral("s_");
    // Two files from different folders: the first one decides, so the folder "other" opens with
    // its single picture and a.jpg has no effect.
    main->browser->FilesDropped({other + QStringLiteral("x.jpg"), pictures.file(QStringLiteral("a.jpg"))});
    EXPECT_EQ(main->folder.CurrentDir, other);
    EXPECT_TRUE(main->folder.ThumbDir.isEmpty());
    EXPECT_TRUE(main->folder.ThumbPrefix.isEmpty());
    EXPECT_EQ(main->shown.count(), 1);

    // A folder opens itself, not its parent.
    main->browser->FilesDropped({pictures.path().chopped(1)});
    // The folder was dropped without its trailing slash, and CurrentDir must have it again. The
    // count is 2 because the picture inside the subfolder isn't included.
    EXPECT_EQ(main->folder.CurrentDir, pictures.path());
    EXPECT_EQ(main->shown.count(), 2);
}

TEST_F(DisplayImageTest, FileListWindowShowsOnlyWithPictures)
{
    // With no pictures shown yet, the command must do nothing.
    item("FileListView")->trigger();
    EXPECT_FALSE(fileList.isVisible());
    jpeg(QStringLiteral("a.jpg"), 10, 10);
    main->DisplayImage(1);
    item("FileListView")->trigger();
    EXPECT_TRUE(fileList.isVisible());
}

TEST_F(DisplayImageTest, ChoosingANameInTheFileListSelectsItsCell)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        jpeg(QString::fromLatin1(name), 10, 10);
    main->DisplayImage(1);
    // Row 2 is the third name and so selects cell 3.
    fileList.FileList->setCurrentRow(2);
    EXPECT_EQ(main->shown.SelectedThumb(), 3);
    EXPECT_EQ(main->shown.SelectedThumb(), 3);
    EXPECT_EQ(item("PopParent")->text(), QStringLiteral("c.jpg"));
    // The other direction: moving the mouse onto cell 1 sets the list back to row 0.
    main->Image1MouseMove(1);
    EXPECT_EQ(fileList.FileList->currentRow(), 0);
}

TEST(PlateTexts, SizeAndDate)
{
    struct Case {
        qint64 bytes;
        const char* text;
    };
    // Bytes divided by 1024, rounded to two decimals with halves going up: 5 gives 0.0049 and so
    // 0.00, 6 gives 0.0059 and so 0.01, and 1152 is exactly 1.125 and must become 1.13, not 1.12.
    // The last size, 3 GiB, doesn't fit a signed 32-bit integer.
    const Case sizes[] = {
        {0, "0.00KB"},       {5, "0.00KB"},          {6, "0.01KB"},
        {1152, "1.13KB"},    {1536, "1.50KB"},       {1023, "1.00KB"},
        {10240, "10.00KB"},  {9728, "9.50KB"},       {3LL << 30, "3145728.00KB"},
    };
    for (const Case& c : sizes)
        EXPECT_EQ(sizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;

    // The last second of the day must not push the date on to the next one, and midnight below
    // must not pull it back.
    EXPECT_EQ(dateText(dosDateTime(QDateTime(QDate(1999, 3, 5), QTime(23, 59, 59)))), QStringLiteral("1999/ 3/ 5"));
    EXPECT_EQ(dateText(dosDateTime(QDateTime(QDate(2024, 12, 31), QTime(0, 0)))), QStringLiteral("2024/12/31"));
    EXPECT_EQ(pixelSizeText(QSize(640, 480)), QStringLiteral("640×480(ﾋﾟｸｾﾙ)"));
}

TEST(FileListWindow, ColumnsFollowTheHeader)
{
    TFileListWin window;
    // Shown first, because Qt holds back the resize event of a hidden widget until it is shown,
    // and the columns are laid out on resizing.
    window.show();
    window.resize(300, 200);
    window.HeaderControl1->resizeSection(0, 150);
    // The list ends one pixel before its header section: 150 gives a width of 149, and the second
    // list starts there and takes the remaining 151 of 300.
    EXPECT_EQ(window.FileList->width(), 149);
    EXPECT_EQ(window.HeaderControl1->sectionSize(1), 150);
    EXPECT_EQ(window.ListBox1->geometry().left(), 149);
    EXPECT_EQ(window.ListBox1->width(), 300 - 149);
    window.resize(400, 200);
    // The first section keeps its 150 and the second takes up the growth: 400 - 150 = 250.
    EXPECT_EQ(window.HeaderControl1->sectionSize(1), 250);
    window.close();
    EXPECT_FALSE(window.isVisible());  // closing only hides it
}

} // namespace
