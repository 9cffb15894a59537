/*
 * Starts the main window on temporary folders and a prepared ini file, then checks what a start, a
 * command line or a close leaves behind in the window, its menus and the settings. Most tests
 * write the ini if they need one, call start(), which builds a TMain from a StartupEnvironment and
 * keeps it in main, and then read the window's members. The file list window belongs to the
 * fixture and outlives main, so its state carries over between starts within a test. The last test
 * goes through runProgram and its event loop instead.
 */
#include "app/ProgramRun.h"
#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "imaging/JpegEncoder.h"
#include "support/FakeFrames.h"
#include "support/GeometryPrinting.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QFileInfo>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

class StartupTest : public ::testing::Test {
protected:
    // A fixed screen size keeps the placement results independent of the machine the tests run on;
    // TearDown replaces it with an invalid QSize, so it does not outlive the test.
    void SetUp() override { setScreenSizeForTesting(QSize(1280, 1024)); }
    void TearDown() override { setScreenSizeForTesting(QSize()); }

    QString ini() const { return settingsFolder.file(QStringLiteral("Pixvoran.ini")); }
    Profile profile() const { return Profile(ini()); }

    void writeIni(const QByteArray& text) const { settingsFolder.write(QStringLiteral("Pixvoran.ini"), text); }

    TMain& start(const QStringList& arguments = {})
    {
        StartupEnvironment startup;
        startup.arguments = arguments;
        startup.programFolder = programFolder.path();
        startup.workingFolder = programFolder.path();
        startup.iniFileName = ini();
        // The new TMain is built before the assignment destroys the old one, and both would share
        // fileList. A test that starts twice therefore calls main.reset() first, which also ends
        // the life of the reference returned earlier.
        main = std::make_unique<TMain>(fileList, startup);
        return *main;
    }

    bool checked(const char* item) const { return main->menus.item(QString::fromLatin1(item))->isChecked(); }

    TempFolder settingsFolder;
    TempFolder programFolder;
    TempFolder pictures;
    ScriptedDialogs dialogs;
    TFileListWin fileList;
    // Declared last, so destroyed first: the window goes while the file list it was given and the
    // temporary folders still exist.
    std::unique_ptr<TMain> main;
};

TEST_F(StartupTest, FirstStartWithoutSettingsFile)
{
    TMain& window = start();
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.look.ImageSize, 132);
    EXPECT_EQ(window.look.FrameMargin, 10);
    EXPECT_EQ(window.look.PlateHidden, 0);
    EXPECT_EQ(window.folder.CurrentDir, programFolder.path());
    EXPECT_EQ(window.folder.LastTargetDir, programFolder.path());
    EXPECT_TRUE(window.folder.ThumbDir.isEmpty());
    // Pictures are counted from 1, so 0 stands for no selection.
    EXPECT_EQ(window.shown.SelectedThumb(), 0);
    EXPECT_FALSE(window.build.Busy);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelvora"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(fileList.isVisible());
    EXPECT_EQ(fileList.size(), QSize(251, 327));
    EXPECT_TRUE(checked("SortByName1"));
    EXPECT_TRUE(checked("Asc1"));
    // The commands that need pictures wait for a folder with pictures.
    EXPECT_FALSE(window.menus.item(QStringLiteral("SaveAs1"))->isEnabled());
    EXPECT_FALSE(window.menus.item(QStringLiteral("HTML1"))->isEnabled());
    EXPECT_FALSE(window.menus.item(QStringLiteral("Show1"))->isVisible());
    EXPECT_FALSE(window.menus.item(QStringLiteral("MakeIcon"))->isVisible());
    // Reading alone writes nothing.
    EXPECT_FALSE(QFileInfo::exists(ini()));
}

// An installed program started for the first time by an ordinary user whose
// home is empty: the settings folder (~/.config/zelvora/) does not exist
// yet.  It is made at start, the empty BookMark.dat goes into it, and no box
// is shown.
TEST_F(StartupTest, FirstStartOfAnOrdinaryUserWithAnEmptyHome)
{
    TempFolder home;
    ASSERT_TRUE(giveToOrdinaryUser(home.path()));
    const QString folder = home.path() + QStringLiteral(".config/zelvora/");
    StartupEnvironment startup;
    startup.programFolder = home.path();
    startup.workingFolder = home.path();
    startup.iniFileName = folder + QStringLiteral("Pixvoran.ini");
    {
        // The change of user lasts for this block, so the window is built with the ordinary user's
        // rights while the checks below run after it has ended. If the change had not worked, the
        // start would prove nothing about those rights.
        OrdinaryUser user;
        ASSERT_TRUE(user.active());
        main = std::make_unique<TMain>(fileList, startup);
    }
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("BookMark.dat")).isFile());
    EXPECT_FALSE(QFileInfo::exists(startup.iniFileName));   // reading alone writes no settings
}

TEST_F(StartupTest, StoredPlacementIsClampedToTheScreenFrameIncluded)
{
    // Every window framed as soon as it is shown, with borders of 1 and a
    // title bar of 23: 2 wider and 25 taller than its client area.
    FakeFrames frames;
    frames.frameEveryWindow(QMargins(1, 24, 1, 1));
    setScreenSizeForTesting(QSize(1024, 768));
    writeIni("[MainWindow]\r\nWidth=640\r\nHeight=480\r\nLeft=2000\r\nTop=10\r\n"
             "[ListWindow]\r\nWidth=3000\r\nHeight=200\r\nLeft=5\r\nTop=900\r\nOpen=1\r\n");
    // The rectangles expected below are client areas: the clamped outer corner plus the left
    // border of 1 and the top margin of 24, so 382 becomes 383 and 10 becomes 34.
    TMain& window = start();
    // 640 x 480 inside is 642 x 505 outside: left 2000 becomes 1024 - 642.
    EXPECT_EQ(window.geometry(), QRect(382 + 1, 10 + 24, 640, 480));
    // 3000 wide becomes the screen's 1024 outside (1022 inside), so left 5
    // becomes 0; 200 high is 225 outside, so top 900 becomes 768 - 225.
    EXPECT_EQ(fileList.geometry(), QRect(0 + 1, 543 + 24, 1022, 200));
    EXPECT_TRUE(fileList.isVisible());
}

TEST_F(StartupTest, ThumbnailSettings)
{
    // Section and key are written in lower case here and as Thumbnail and ImageSize further down;
    // both spellings have to be found.
    writeIni("[thumbnail]\r\nimagesize=150\r\nFrameSize=7\r\nPlateVisible=1\r\n");
    TMain& window = start();
    EXPECT_EQ(window.look.ImageSize, 150);
    // The margin is twice the stored FrameSize: 7 gives 14.
    EXPECT_EQ(window.look.FrameMargin, 14);
    EXPECT_EQ(window.look.PlateHidden, 1);
}

TEST_F(StartupTest, SortMenuMarksFollowTheSettings)
{
    struct Case {
        const char* type;
        const char* asc;
        const char* key;
        const char* direction;
    };
    // Type picks the sort key. Asc counts as ascending when its low 16 bits are 0 and as
    // descending otherwise, so 5 and -1 both mark Desc. 65537 is 65536 + 1 and leaves Type 1, by
    // size; 65536 leaves Asc 0. With the unknown Type 3, Asc=1 is ignored as well.
    const Case cases[] = {
        {"0", "0", "SortByName1", "Asc1"},  {"0", "1", "SortByName1", "Desc1"},
        {"1", "0", "SortBySize1", "Asc2"},  {"1", "5", "SortBySize1", "Desc2"},
        {"2", "0", "SortByTime1", "Asc3"},  {"2", "-1", "SortByTime1", "Desc3"},
        {"3", "1", "SortByName1", "Asc1"},  // unknown key: menu left as it starts
        {"65537", "0", "SortBySize1", "Asc2"},  // only the low 16 bits count
        {"1", "65536", "SortBySize1", "Asc2"},
    };
    const char* const all[] = {"Asc1", "Desc1", "Asc2", "Desc2", "Asc3", "Desc3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Type=") + c.type + " Asc=" + c.asc);
        writeIni(QByteArray("[Sort]\r\nType=") + c.type + "\r\nAsc=" + c.asc + "\r\n");
        start();
        EXPECT_TRUE(checked(c.key));
        // All six direction items are checked, because each sort key has its own pair: a mark left
        // in the pair of another key has to fail too.
        for (const char* item : all)
            EXPECT_EQ(checked(item), QByteArray(item) == c.direction) << item;
        main.reset();
    }
}

TEST_F(StartupTest, CommandLineFoldersAndPrefix)
{
    const QString thumbs = pictures.makeFolder(QStringLiteral("th"));
    TMain& window = start({pictures.path(), thumbs, QStringLiteral("s_")});
    EXPECT_EQ(window.folder.CurrentDir, pictures.path());
    EXPECT_EQ(window.folder.LastTargetDir, pictures.path());
    EXPECT_EQ(window.folder.ThumbDir, thumbs);
    EXPECT_EQ(window.folder.ThumbPrefix, QStringLiteral("s_"));
}

TEST_F(StartupTest, AFileOnTheCommandLineIsSelectedAndInView)
{
    // 40 pictures: the 33rd lies far below the first screen of a 640 × 480 window.
    QImage image(40, 30, QImage::Format_RGB888);
    image.fill(Qt::darkYellow);
    // The number is padded to two digits, so that sorting by name gives the numeric order and
    // p33.jpg is the 33rd picture.
    for (int n = 1; n <= 40; ++n)
        writeJpeg(pictures.file(QStringLiteral("p%1.jpg").arg(n, 2, 10, QLatin1Char('0'))), image, 80, false);

    TMain& window = start({pictures.file(QStringLiteral("p33.jpg"))});
    ASSERT_EQ(window.shown.count(), 40);
    EXPECT_EQ(window.folder.CurrentDir, pictures.path());
    EXPECT_EQ(window.shown.SelectedThumb(), 33);
    EXPECT_EQ(window.shown.name(33), QStringLiteral("p33.jpg"));
    // The visible part of the scrolled content: the scroll bar values give its corner and the
    // viewport its size, so it can be compared with a cell's rectangle directly.
    const QRect seen(QPoint(window.ScrollBox1->horizontalScrollBar()->value(),
                            window.ScrollBox1->verticalScrollBar()->value()),
                     window.ScrollBox1->viewport()->size());
    EXPECT_TRUE(seen.contains(window.shown.cell(33).picture))
        << testing::PrintToString(seen) << " " << testing::PrintToString(window.shown.cell(33).picture);
    // Proves that the view was really scrolled, not that the picture happened to fit on the first
    // screen.
    EXPECT_GT(seen.top(), 0);

    // A folder alone selects its first picture, at the top.
    main.reset();
    // The reference window is dangling since the reset; use plain from here on.
    TMain& plain = start({pictures.path()});
    EXPECT_EQ(plain.shown.SelectedThumb(), 1);
    EXPECT_EQ(plain.ScrollBox1->verticalScrollBar()->value(), 0);
}

TEST_F(StartupTest, MissingCommandLineFolderFallsBackToTheProgramFolder)
{
    // The pictures folder itself exists, but it is not taken as the nearest existing parent: the
    // start goes straight to the program folder.
    TMain& window = start({pictures.path() + QStringLiteral("missing/sub/")});
    EXPECT_EQ(window.folder.CurrentDir, programFolder.path());
}

TEST_F(StartupTest, CommandLineSizeIsClampedAndKept)
{
    struct Case {
        QStringList tail;     // arguments after the folder
        const char* stored;   // [Thumbnail] ImageSize before the start, or nullptr
        int expected;
    };
    // Sizes are held between 32 and 200: 300 gives 200 and 10 gives 32. An argument without a
    // number leaves the stored size in force, which is clamped as well, so 500 becomes 200. In the
    // last case the size is the fourth argument, and its leading character is an x instead of a
    // slash.
    const Case cases[] = {
        {{QStringLiteral("/300")}, nullptr, 200},
        {{QStringLiteral("/10")}, nullptr, 32},
        {{QStringLiteral("/abc")}, "150", 150},
        {{QStringLiteral("/abc")}, "500", 200},
        {{QStringLiteral("/64")}, "150", 64},
        {{pictures.path(), QStringLiteral("s_"), QStringLiteral("x150")}, nullptr, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail.join(QLatin1Char(' ')).toStdString());
        // The previous round's start wrote its size into the ini, which would otherwise pass for a
        // stored size in the cases with nullptr.
        QFile::remove(ini());
        if (c.stored)
            writeIni(QByteArray("[Thumbnail]\r\nImageSize=") + c.stored + "\r\n");
        TMain& window = start(QStringList{pictures.path()} + c.tail);
        EXPECT_EQ(window.look.ImageSize, c.expected);
        // The size is in the file while the window is still open, so it is written by the start
        // and not by the close.
        EXPECT_EQ(profile().readString(QStringLiteral("Thumbnail"), QStringLiteral("ImageSize")),
                  QString::number(c.expected));
        main.reset();
    }
}

TEST_F(StartupTest, ClosingWritesThePlacement)
{
    // The comment line and the DirWindow section must come through the rewriting of the file
    // unchanged.
    writeIni("; my notes\r\n[DirWindow]\r\nOpen=0\r\nWidth=300\r\n");
    TMain& window = start();
    window.resize(700, 500);
    window.move(12, 34);
    fileList.resize(260, 340);
    fileList.move(900, 40);
    window.menus.item(QStringLiteral("Exit1"))->trigger();

    EXPECT_FALSE(window.isVisible());
    const Profile settings = profile();
    auto value = [&](const char* section, const char* key) {
        return settings.readString(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    EXPECT_EQ(value("MainWindow", "Width"), QStringLiteral("700"));
    EXPECT_EQ(value("MainWindow", "Height"), QStringLiteral("500"));
    EXPECT_EQ(value("MainWindow", "Left"), QStringLiteral("12"));
    EXPECT_EQ(value("MainWindow", "Top"), QStringLiteral("34"));
    EXPECT_EQ(value("ListWindow", "Open"), QStringLiteral("0"));
    EXPECT_EQ(value("ListWindow", "Width"), QStringLiteral("260"));
    EXPECT_EQ(value("ListWindow", "Height"), QStringLiteral("340"));
    EXPECT_EQ(value("ListWindow", "Left"), QStringLiteral("900"));
    EXPECT_EQ(value("ListWindow", "Top"), QStringLiteral("40"));
    EXPECT_EQ(value("DirWindow", "Open"), QStringLiteral("0"));
    EXPECT_EQ(value("DirWindow", "Width"), QStringLiteral("300"));
    EXPECT_TRUE(settingsFolder.read(QStringLiteral("Pixvoran.ini")).startsWith("; my notes\r\n"));
}

TEST_F(StartupTest, ClosingWithTheFileListShownAndStartingAgain)
{
    start();
    fileList.show();
    main->close();
    main.reset();
    // The file list is still shown after main has gone. Unless it is hidden by hand, the last
    // check would pass without the second start having opened it.
    fileList.hide();

    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(profile().readInt(QStringLiteral("ListWindow"), QStringLiteral("Open"), -1), 1);
    start();
    EXPECT_TRUE(fileList.isVisible());
}


// The main window closed while its first folder opens (the build lets
// events through, so a close can come before the program's event loop has
// started): the program ends, instead of running on with no window at all.
// Found by the random-input soak.
TEST_F(StartupTest, AMainWindowClosedWhileItsFirstFolderOpensEndsTheProgram)
{
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    for (int i = 0; i < 20; ++i)
        writeJpeg(pictures.file(QStringLiteral("p%1.jpg").arg(i)), picture, 90, false);
    StartupEnvironment startup;
    startup.arguments = QStringList{pictures.path()};
    startup.programFolder = programFolder.path();
    startup.workingFolder = programFolder.path();
    startup.iniFileName = ini();

    // The main window is closed as soon as its build is under way.
    bool closedDuringBuild = false;
    QTimer closer;
    // An interval of 0 fires whenever events are processed, so the timer gets its turn inside the
    // build.
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* mainWindow = qobject_cast<TMain*>(window);
            if (mainWindow && mainWindow->build.Busy && !closedDuringBuild) {
                // Set before close(), so that a timeout arriving while the close is still being
                // handled does not close the window again.
                closedDuringBuild = true;
                mainWindow->close();
            }
        }
    });
    closer.start();
    // A program that does not end is stopped after 10 seconds with 99.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10'000);

    EXPECT_EQ(runProgram(*qApp, startup), 0);
    // Without a close during the build, the exit code of 0 would say nothing about this case.
    EXPECT_TRUE(closedDuringBuild);
    // A single-shot timer is inactive once it has fired, so an active one means the program ended
    // by itself in time.
    EXPECT_TRUE(watchdog.isActive()) << "the program ran on until it was stopped";
}

} // namespace
