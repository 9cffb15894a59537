/*
 * Exercises the wallpaper code from the size arithmetic up to files on disk, with an in-memory
 * desktop behind the dialog tests. That desktop registers itself for as long as the fixture lives,
 * so a dialog built in a test reads from it, applies to it and restores through it. The tests then
 * compare its records with the bitmap, the backup and the ini file in temporary folders. Undo
 * hands back what was read at opening, so the desktop and the ini file must be prepared before the
 * dialog is built. The file backend is tested directly on real files.
 */
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "platform/Desktop.h"
#include "platform/FileDesktop.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "platform/SettingsTable.h"
#include "support/KeyboardSteps.h"
#include "support/ScriptedDialogs.h"
#include "support/StringPrinting.h"
#include "support/TempFolder.h"
#include "wallpaper/SetWallPaperDlg.h"
#include "wallpaper/WallpaperSize.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

// The wallpaper: its sizes, the dialog's 設定 / 戻す / 終了, and the desktop
// backends it drives.
namespace {

TEST(WallpaperSize, TheExamples)
{
    // Mode 2 brings the longer side to the given size, mode 1 takes the largest size that fits the
    // screen, and mode 0 leaves the picture alone. Fractions are cut off: 1200 x 150 / 1600 =
    // 112.5 gives 112. For 1000 x 2000 the height is the tighter limit, 768 / 2000 = 0.384, hence
    // 384 x 768.
    const QSize screen(1024, 768);
    EXPECT_EQ(wallpaperSize(2, QSize(1600, 1200), screen, 150), QSize(150, 112));   // scaled to 150
    EXPECT_EQ(wallpaperSize(2, QSize(1200, 1600), screen, 150), QSize(112, 150));
    EXPECT_EQ(wallpaperSize(1, QSize(1000, 2000), screen, 150), QSize(384, 768));   // fitted to the screen
    EXPECT_EQ(wallpaperSize(1, QSize(2000, 1000), screen, 150), QSize(1024, 512));
    EXPECT_EQ(wallpaperSize(1, QSize(100, 100), screen, 150), QSize(768, 768));     // enlarged
    EXPECT_EQ(wallpaperSize(2, QSize(100, 100), screen, 150), QSize(150, 150));
    EXPECT_EQ(wallpaperSize(0, QSize(100, 100), screen, 150), QSize(100, 100));
    EXPECT_EQ(wallpaperSize(2, QSize(5000, 1), screen, 150), QSize(150, 1));        // never 0
}

// A desktop that records what it was given and can refuse.  Its stored
// values are the picture and the tiling as texts.
class RecordingDesktop final : public Desktop {
public:
    // Registers itself, so the dialog finds it without being handed a pointer. The destructor must
    // unregister it, or later code would reach a destroyed object.
    RecordingDesktop() { setDesktop(this); }
    ~RecordingDesktop() override { setDesktop(nullptr); }
    std::optional<DesktopState> read() override
    {
        if (!current)
            return std::nullopt;
        // The same state goes out twice: as a typed value for the dialog to show, and as named
        // texts that restore() reads back. The texts must keep the keys and the "1" that restore()
        // looks for.
        return DesktopState{*current, {{QStringLiteral("picture"), current->picture},
                                       {QStringLiteral("tiled"), current->tiled ? QStringLiteral("1") : QStringLiteral("0")}}};
    }
    bool apply(const DesktopWallpaper& wallpaper) override
    {
        // Recorded before the refusal is checked, so a refused attempt is still counted while
        // current stays as it was.
        applied.push_back(wallpaper);
        if (refuses)
            return false;
        current = wallpaper;
        return true;
    }
    bool restore(const DesktopState& state) override
    {
        restored.push_back(state.stored);
        if (refuses)
            return false;
        // Rebuilds the wallpaper from the stored texts alone and ignores state.wallpaper, so undo
        // works here only if the dialog hands the stored map back intact.
        current = DesktopWallpaper{state.stored.value(QStringLiteral("picture")).toString(),
                                   state.stored.value(QStringLiteral("tiled")).toString() == QLatin1String("1")};
        return true;
    }
    std::optional<DesktopWallpaper> current = DesktopWallpaper{QStringLiteral("/usr/share/old.png"), true};
    std::vector<DesktopWallpaper> applied;
    std::vector<QVariantMap> restored;
    bool refuses = false;
};

class WallpaperDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setScreenSizeForTesting(QSize(1024, 768));
        // The picture and the test screen are both 4:3, so fitting fills the screen exactly: 1600
        // x 1200 becomes 1024 x 768.
        QImage image(1600, 1200, QImage::Format_RGB888);
        image.fill(Qt::darkMagenta);
        writeJpeg(pictures.file(QStringLiteral("big.jpg")), image, 80, false);
    }
    void TearDown() override { setScreenSizeForTesting(QSize()); }
    std::unique_ptr<TSetWallPaperDlg> dialog()
    {
        // The first bitmap path is where the dialog writes its wallpaper, the second where it
        // keeps the backup. They share a file name, so they need separate folders.
        return std::make_unique<TSetWallPaperDlg>(
            pictures.path(), QStringLiteral("big.jpg"), Profile(settings.file(QStringLiteral("Pixvoran.ini"))),
            WallpaperFiles{data.file(QStringLiteral("Pixvoran.bmp")), temp.file(QStringLiteral("Pixvoran.bmp"))});
    }
    QSize written(const TSetWallPaperDlg& dlg)
    {
        // Measures the bitmap by loading it from disk, so the size checked is that of the file the
        // desktop is pointed to, not one the dialog reports.
        Picture picture;
        EXPECT_EQ(picture.load(dlg.wallpaperFile()), LoadStatus::Loaded);
        return picture.size();
    }

    TempFolder pictures;
    TempFolder settings;
    TempFolder data;
    TempFolder temp;
    // Declared after the folders and therefore destroyed before them. A dialog local to a test
    // body is gone before either.
    RecordingDesktop desktop;
    ScriptedDialogs dialogs;
};

TEST_F(WallpaperDlgTest, ApplyTwiceThenUndoGivesBackTheWallpaperFromBefore)
{
    const auto dlg = dialog();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("壁紙設定"));
    EXPECT_TRUE(dlg->RadioOriginal->isChecked());
    EXPECT_EQ(dlg->RadioTile->itemIndex(), 0);   // the desktop tiles now

    dlg->CancelBtn->click();                     // 戻す before 設定: nothing
    EXPECT_TRUE(desktop.applied.empty());

    dlg->SpinEdit1->setValue(151);               // chooses 拡縮
    EXPECT_TRUE(dlg->RadioStretch->isChecked());
    dlg->RadioTile->setItemIndex(1);
    dlg->OKBtn->click();
    EXPECT_EQ(written(*dlg), QSize(151, 113));   // 151 x 1200 / 1600 = 113.25
    dlg->RadioFit->setChecked(true);
    dlg->OKBtn->click();
    EXPECT_EQ(written(*dlg), QSize(1024, 768));
    ASSERT_EQ(desktop.applied.size(), 2u);
    EXPECT_EQ(desktop.applied[1].picture, dlg->wallpaperFile());
    EXPECT_FALSE(desktop.applied[1].tiled);
    // The size typed for 拡縮 is saved even though the last choice was fitting, so it is there when
    // the user returns to that mode.
    EXPECT_TRUE(settings.read(QStringLiteral("Pixvoran.ini")).contains("[Wallpaper]\r\nSizeMode=1\r\nSize=151\r\n"));

    dlg->CancelBtn->click();
    // One restore in total also proves that the early 戻す did nothing. Undo after two applies goes
    // back to the opening state, not to the result of the first apply.
    ASSERT_EQ(desktop.restored.size(), 1u);   // the values read when the dialog opened
    EXPECT_EQ(desktop.restored[0].value(QStringLiteral("picture")), QStringLiteral("/usr/share/old.png"));
    EXPECT_EQ(desktop.restored[0].value(QStringLiteral("tiled")), QStringLiteral("1"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(WallpaperDlgTest, OurOwnBitmapIsBackedUpOnceAndTheBackupGoesWithTheDialog)
{
    const QString ours = data.file(QStringLiteral("Pixvoran.bmp"));
    QImage earlier(10, 10, QImage::Format_RGB888);
    earlier.fill(Qt::green);
    earlier.save(ours, "BMP");
    // Taken now because the first 設定 overwrites this very file.
    const QByteArray before = data.read(QStringLiteral("Pixvoran.bmp"));
    desktop.current = DesktopWallpaper{ours, false};

    const auto dlg = dialog();
    dlg->OKBtn->click();
    // The second click is the point of the test: by now the file holds the dialog's own picture,
    // and backing it up again would lose the green one.
    dlg->OKBtn->click();
    EXPECT_EQ(temp.read(QStringLiteral("Pixvoran.bmp")), before);   // the backup of the earlier one
    dlg->CancelBtn->click();
    EXPECT_EQ(data.read(QStringLiteral("Pixvoran.bmp")), before);   // restored
    QTest::keyClick(dlg.get(), Qt::Key_Escape);   // Esc is 終了(&X)
    EXPECT_FALSE(QFile::exists(temp.file(QStringLiteral("Pixvoran.bmp"))));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(WallpaperDlgTest, ADesktopThatRefusesIsReportedAndKeepsTheSettings)
{
    desktop.refuses = true;
    dialogs.answer(Dialogs::Answer::Ok);
    const auto dlg = dialog();
    dlg->RadioFit->setChecked(true);
    dlg->OKBtn->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("設定に失敗しました")});
    // The choice reaches the ini file only after the desktop has accepted it.
    EXPECT_FALSE(settings.read(QStringLiteral("Pixvoran.ini")).contains("Wallpaper"));

    dialogs.answer(Dialogs::Answer::Ok);
    // Unlike 戻す on an untouched dialog, this one does attempt a restore: a refused 設定 still counts
    // as something to undo.
    dlg->CancelBtn->click();
    EXPECT_EQ(dialogs.messageTexts().last(), QStringLiteral("戻せませんでした。"));
}

// 表示位置 holds its two items side by side, in two columns.
TEST_F(WallpaperDlgTest, ThePositionsStandInTwoColumns)
{
    const auto dlg = dialog();
    // Shown first so that the layout has run; until then the items have no final geometry.
    dlg->show();
    const QRect tile = dlg->RadioTile->item(0)->geometry();
    const QRect centre = dlg->RadioTile->item(1)->geometry();
    EXPECT_EQ(tile.top(), centre.top());
    EXPECT_GT(centre.left(), tile.right());
    EXPECT_LE(centre.right(), dlg->RadioTile->contentsRect().right());
}

// The three size choices work by keyboard as the position group does:
// Tab and Shift+Tab land on the chosen one, and the arrow keys move the
// choice round the three.
TEST_F(WallpaperDlgTest, TheSizeChoicesWorkByKeyboardAsAGroup)
{
    // Written before the dialog is built, which takes its starting choice from the ini file; 2 is
    // 拡縮.
    setting::WallpaperSizeMode.write(Profile(settings.file(QStringLiteral("Pixvoran.ini"))), 2);
    const auto dlg = dialog();
    dlg->show();
    dlg->activateWindow();
    // Key focus is dependable only in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    ASSERT_TRUE(dlg->RadioStretch->isChecked());

    dlg->Button1->setFocus();
    pressKey(Qt::Key_Tab);   // round to the first stop
    EXPECT_EQ(focusedName(), QStringLiteral("RadioStretch"));
    pressKey(Qt::Key_Tab);
    // A spin box may pass the focus to an edit field inside it, so a focused child counts too.
    EXPECT_TRUE(dlg->SpinEdit1->hasFocus() || dlg->SpinEdit1->isAncestorOf(QApplication::focusWidget()));
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), QStringLiteral("RadioStretch"));

    // Starts at RadioStretch and wraps at both ends; Right steps like Down and Left like Up. The
    // last step leaves RadioOriginal chosen, which the check below relies on.
    expectRadioSteps(*dlg, {{Qt::Key_Up, "RadioFit"},
                            {Qt::Key_Up, "RadioOriginal"},
                            {Qt::Key_Up, "RadioStretch"},
                            {Qt::Key_Down, "RadioOriginal"},
                            {Qt::Key_Right, "RadioFit"},
                            {Qt::Key_Left, "RadioOriginal"}});
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Backtab);
    EXPECT_EQ(focusedName(), QStringLiteral("RadioOriginal"));   // chosen now
}

// The file desktop puts back its file as it was, byte for byte, or removes
// the file it made.
TEST(FileDesktop, ReadsWhatItWroteAndPutsTheFileBack)
{
    TempFolder folder;
    // The comment line, the spaces round the equals sign, the quotes and the CRLF ends would be
    // easily lost if the file were rebuilt from its values.
    const QByteArray before = "; the user's notes\r\n[Desktop]\r\nWallpaper = \"/x/it's.bmp\"\r\nTileWallpaper=1\r\n";
    const QString path = folder.write(QStringLiteral("desktop.ini"), before);
    FileDesktop file(path);
    const std::optional<DesktopState> state = file.read();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->wallpaper.picture, QStringLiteral("/x/it's.bmp"));
    EXPECT_TRUE(state->wallpaper.tiled);
    ASSERT_TRUE(file.apply({QStringLiteral("/y/z.bmp"), false}));
    // Proves that apply() really changed the file; otherwise the comparison after restore() would
    // pass without any work done.
    EXPECT_NE(folder.read(QStringLiteral("desktop.ini")), before);
    ASSERT_TRUE(file.restore(*state));
    EXPECT_EQ(folder.read(QStringLiteral("desktop.ini")), before);

    FileDesktop fresh(folder.file(QStringLiteral("none.ini")));
    // A missing file still gives a state, not an empty result, and that state is what tells
    // restore() to delete the file.
    const std::optional<DesktopState> none = fresh.read();
    ASSERT_TRUE(none);
    ASSERT_TRUE(fresh.apply({QStringLiteral("/y/z.bmp"), true}));
    ASSERT_TRUE(fresh.restore(*none));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("none.ini"))));
    EXPECT_FALSE(NoDesktop().apply({QStringLiteral("/x/y.bmp"), false}));
}

} // namespace
