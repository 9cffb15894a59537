#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "platform/Desktop.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "wallpaper/SetWallPaperDlg.h"
#include "wallpaper/WallpaperSize.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

// The wallpaper: its sizes, the dialog's 設定 / 戻す / 終了, and the desktop
// backends it drives.
namespace {

TEST(WallpaperSize, TheExamples)
{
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

// A desktop that records what it was given and can refuse.
class RecordingDesktop final : public Desktop {
public:
    RecordingDesktop() { setDesktop(this); }
    ~RecordingDesktop() override { setDesktop(nullptr); }
    std::optional<DesktopWallpaper> read() override { return current; }
    bool apply(const DesktopWallpaper& wallpaper) override
    {
        applied.push_back(wallpaper);
        if (refuses)
            return false;
        current = wallpaper;
        return true;
    }
    std::optional<DesktopWallpaper> current = DesktopWallpaper{QStringLiteral("/usr/share/old.png"), true};
    std::vector<DesktopWallpaper> applied;
    bool refuses = false;
};

class WallpaperDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setScreenSizeForTesting(QSize(1024, 768));
        QImage image(1600, 1200, QImage::Format_RGB888);
        image.fill(Qt::darkMagenta);
        writeJpeg(pictures.file(QStringLiteral("big.jpg")), image, 80, false);
    }
    void TearDown() override { setScreenSizeForTesting(QSize()); }
    std::unique_ptr<TSetWallPaperDlg> dialog()
    {
        return std::make_unique<TSetWallPaperDlg>(pictures.path(), QStringLiteral("big.jpg"),
                                                  Profile(settings.file(QStringLiteral("Pixvoran.ini"))),
                                                  data.path(), temp.path());
    }
    QSize written(const TSetWallPaperDlg& dlg)
    {
        Picture picture;
        EXPECT_EQ(picture.load(dlg.wallpaperFile()), LoadStatus::Loaded);
        return picture.size();
    }

    TempFolder pictures;
    TempFolder settings;
    TempFolder data;
    TempFolder temp;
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
    EXPECT_TRUE(settings.read(QStringLiteral("Pixvoran.ini")).contains("[Wallpaper]\r\nSizeMode=1\r\nSize=151\r\n"));

    dlg->CancelBtn->click();
    ASSERT_EQ(desktop.applied.size(), 3u);
    EXPECT_EQ(desktop.applied[2].picture, QStringLiteral("/usr/share/old.png"));
    EXPECT_TRUE(desktop.applied[2].tiled);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(WallpaperDlgTest, OurOwnBitmapIsBackedUpOnceAndTheBackupGoesWithTheDialog)
{
    const QString ours = data.file(QStringLiteral("Pixvoran.bmp"));
    QImage earlier(10, 10, QImage::Format_RGB888);
    earlier.fill(Qt::green);
    earlier.save(ours, "BMP");
    const QByteArray before = data.read(QStringLiteral("Pixvoran.bmp"));
    desktop.current = DesktopWallpaper{ours, false};

    const auto dlg = dialog();
    dlg->OKBtn->click();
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
    EXPECT_FALSE(settings.read(QStringLiteral("Pixvoran.ini")).contains("Wallpaper"));

    dialogs.answer(Dialogs::Answer::Ok);
    dlg->CancelBtn->click();
    EXPECT_EQ(dialogs.messageTexts().last(), QStringLiteral("戻せませんでした。"));
}

// The GNOME backend for real: gsettings with its keyfile backend in a
// folder of the test's own.
TEST(GnomeDesktop, SetsAndReadsBackTheWallpaperKeys)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
        GTEST_SKIP() << "gsettings is not installed";
    TempFolder home;
    qputenv("GSETTINGS_BACKEND", "keyfile");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());

    GnomeDesktop gnome;
    ASSERT_TRUE(gnome.apply({QStringLiteral("/pictures/a b.bmp"), true}));
    std::optional<DesktopWallpaper> read = gnome.read();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->picture, QStringLiteral("/pictures/a b.bmp"));
    EXPECT_TRUE(read->tiled);
    ASSERT_TRUE(gnome.apply({QStringLiteral("/pictures/c.bmp"), false}));
    read = gnome.read();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->picture, QStringLiteral("/pictures/c.bmp"));
    EXPECT_FALSE(read->tiled);
    EXPECT_TRUE(home.read(QStringLiteral("glib-2.0/settings/keyfile")).contains("file:///pictures/c.bmp"));

    qputenv("XDG_CONFIG_HOME", savedConfig);
    qunsetenv("GSETTINGS_BACKEND");
}

// The KDE script takes the picture as a string literal: no name can end the
// string and add script of its own.
TEST(KdeDesktop, ThePictureIsAStringLiteral)
{
    const QString script = KdeDesktop::applyScript({QStringLiteral("/p/a\"b\\c\n); evil(\".bmp"), true});
    EXPECT_TRUE(script.contains(QStringLiteral("d.writeConfig(\"Image\", \"file:///p/a%22b%5Cc%0A); evil(%22.bmp\");")))
        << script.toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("d.writeConfig(\"FillMode\", 3);")));
    EXPECT_TRUE(KdeDesktop::applyScript({QStringLiteral("/x.bmp"), false}).contains(QStringLiteral("\"FillMode\", 6)")));
}

TEST(PortalDesktop, ThePictureStaysOneStringOfTheCall)
{
    const QStringList arguments = PortalDesktop::callArguments({QStringLiteral("/p/it's a\\b.bmp"), false});
    EXPECT_EQ(arguments.value(9), QStringLiteral("'file:///p/it%27s%20a%5Cb.bmp'"));
    EXPECT_EQ(arguments.value(7), QStringLiteral("org.freedesktop.portal.Wallpaper.SetWallpaperURI"));
}

TEST(FileDesktop, ReadsWhatItWrote)
{
    TempFolder folder;
    FileDesktop file(folder.file(QStringLiteral("desktop.ini")));
    ASSERT_TRUE(file.apply({QStringLiteral("/x/y.bmp"), true}));
    const std::optional<DesktopWallpaper> read = file.read();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->picture, QStringLiteral("/x/y.bmp"));
    EXPECT_TRUE(read->tiled);
    EXPECT_FALSE(NoDesktop().apply({QStringLiteral("/x/y.bmp"), false}));
}

} // namespace
