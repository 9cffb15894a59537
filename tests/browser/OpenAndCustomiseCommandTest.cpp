#include "app/TMain.h"
#include "browser/Costom.h"
#include "browser/OpenDlg.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "imaging/JpegEncoder.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

// The two menu commands end to end: the dialog is shown, its values reach
// the main window and the settings file, and the grid is rebuilt or
// re-arranged; cancelling changes nothing, down to the settings file's bytes.
namespace {

// A settings file as a user may have it: other sections around, no
// [Thumbnail] section yet.
const QByteArray kSettings = "[MainWindow]\r\nWidth=632\r\n\r\n[Sort]\r\nType=0\r\nAsc=0\r\n";

class OpenAndCustomiseCommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        settings.write(QStringLiteral("Pixvoran.ini"), kSettings);
        MainWindowTest::SetUp();
        main->resize(632, 400);
        picture(pictures, QStringLiteral("a.jpg"));
        picture(pictures, QStringLiteral("b.jpg"));
        main->DisplayImage(1);
        ASSERT_EQ(main->shown.count(), 2);
        dialogs.clear();
    }

    // A 40 x 30 picture.
    static void picture(const TempFolder& folder, const QString& name)
    {
        QImage image(40, 30, QImage::Format_RGB888);
        image.fill(Qt::darkYellow);
        folder.write(name, encodeJpeg(image, 90, false));
    }

    void customise(std::function<void(TCustomize&)> choose)
    {
        dialogs.runDialog([choose](QDialog& shown) {
            auto& customize = dynamic_cast<TCustomize&>(shown);
            choose(customize);
            return customize.result();
        });
        item("Customize")->trigger();
    }

    QByteArray ini() const { return settings.read(QStringLiteral("Pixvoran.ini")); }
};

TEST_F(OpenAndCustomiseCommandTest, NewPictureSizeIsWrittenAndTheGridRebuilt)
{
    customise([](TCustomize& c) {
        c.SpinPic->setValue(100);
        c.OKButton->click();
    });
    // The three keys in their order, after what was there.
    EXPECT_EQ(ini(), kSettings + "[Thumbnail]\r\nImageSize=100\r\nFrameSize=5\r\nPlateVisible=0\r\n");
    EXPECT_EQ(main->look.ImageSize, 100);
    // Rebuilt at the new size: 40 x 30 shows as 100 x 75.
    ASSERT_EQ(main->shown.count(), 2);
    EXPECT_EQ(main->shown.cell(1).picture.size(), QSize(100, 75));
    EXPECT_EQ(main->shown.cell(1).bitmap.size(), QSize(100, 75));
}

TEST_F(OpenAndCustomiseCommandTest, SameSizeIsWrittenAndTheCellsRearrangedWithoutLoading)
{
    // A picture that went away shows that nothing is loaded again.
    ASSERT_TRUE(QFile::remove(pictures.file(QStringLiteral("b.jpg"))));
    customise([](TCustomize& c) {
        c.SpinFrame->setValue(8);
        c.RadioPlate->item(1)->click();
        c.OKButton->click();
    });
    EXPECT_EQ(ini(), kSettings + "[Thumbnail]\r\nImageSize=132\r\nFrameSize=8\r\nPlateVisible=1\r\n");
    EXPECT_EQ(main->look.FrameMargin, 16);
    EXPECT_EQ(main->look.PlateHidden, 1);
    ASSERT_EQ(shownNames(), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    // Frame 132 + 2 * 16 = 164 wide, no plates: cell 2 starts at 6 + 165;
    // the 132 x 99 picture's frame is 99 + 32 high and stands on the line
    // 1 + 164.
    EXPECT_EQ(main->shown.cell(1).frame, QRect(6, 34, 164, 131));
    EXPECT_EQ(main->shown.cell(2).frame, QRect(171, 34, 164, 131));
    EXPECT_EQ(main->shown.cell(2).picture, QRect(187, 50, 132, 99));
}

TEST_F(OpenAndCustomiseCommandTest, CancelledCustomisingChangesNothing)
{
    const QRect frame = main->shown.cell(2).frame;
    customise([](TCustomize& c) {
        c.SpinFrame->setValue(8);
        c.SpinPic->setValue(64);
        c.CancelButton->click();
    });
    EXPECT_EQ(ini(), kSettings);
    EXPECT_EQ(main->look.ImageSize, 132);
    EXPECT_EQ(main->look.FrameMargin, 10);
    EXPECT_EQ(main->shown.cell(2).frame, frame);
}

TEST_F(OpenAndCustomiseCommandTest, OpenFolderShowsTheChosenFolder)
{
    TempFolder other;
    picture(other, QStringLiteral("x.jpg"));
    dialogs.runDialog([&other](QDialog& shown) {
        auto& dialog = dynamic_cast<TOpnDlg&>(shown);
        dialog.DirTo->setText(other.path());
        dialog.OKBtn->click();
        return dialog.result();
    });
    item("Open1")->trigger();
    EXPECT_EQ(main->folder.CurrentDir, other.path());
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("x.jpg")});
    EXPECT_EQ(main->windowTitle(), applicationTitle() + QStringLiteral(" - [") + other.path() + QStringLiteral("]"));
    EXPECT_EQ(ini(), kSettings);
}

TEST_F(OpenAndCustomiseCommandTest, CancelledOpenFolderChangesNothing)
{
    TempFolder other;
    dialogs.runDialog([&other](QDialog& shown) {
        auto& dialog = dynamic_cast<TOpnDlg&>(shown);
        dialog.DirTo->setText(other.path());
        dialog.CancelBtn->click();
        return dialog.result();
    });
    item("Open1")->trigger();
    EXPECT_EQ(main->folder.CurrentDir, pictures.path());
    EXPECT_EQ(shownNames(), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    EXPECT_EQ(ini(), kSettings);
}

} // namespace
