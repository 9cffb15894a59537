#include "browser/Costom.h"
#include "controls/JpegDlg.h"
#include "controls/SpinEdit.h"
#include "copy/AllSaveDlg.h"
#include "copy/IndexPageState.h"
#include "copy/MakeIndexDlg.h"
#include "imaging/JpegEncoder.h"
#include "platform/Profile.h"
#include "slideshow/SlideDlg.h"
#include "support/MainWindowTest.h"
#include "viewer/ViewerCommands.h"
#include "wallpaper/SetWallPaperDlg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

// Every number box of the program, typed into as a person types: any number
// can be typed, and what is taken (while typed, and once the box is left) is
// the number brought into the box's range, never a number with a keystroke
// lost.  The ranges and lengths are the dialogs' own, written out here.
namespace {

enum class Dialog { JpegQuality, BatchCopy, IndexPage, Customize, SlideShow, Wallpaper };

struct TypedCase {
    Dialog dialog;
    const char* box;
    int minimum;
    int maximum;
    const char* typed;
    int taken;
};

const TypedCase kCases[] = {
    // JPEG quality, 1-100, three characters.
    {Dialog::JpegQuality, "SpinEdit1", 1, 100, "150", 100},
    {Dialog::JpegQuality, "SpinEdit1", 1, 100, "9999", 100},   // the fourth 9 does not fit
    {Dialog::JpegQuality, "SpinEdit1", 1, 100, "101", 100},
    {Dialog::JpegQuality, "SpinEdit1", 1, 100, "100", 100},
    {Dialog::JpegQuality, "SpinEdit1", 1, 100, "0", 1},
    {Dialog::JpegQuality, "SpinEdit1", 1, 100, "55", 55},
    // Batch copy, longer side 16-1024.
    {Dialog::BatchCopy, "SpinEdit1", 16, 1024, "2000", 1024},
    {Dialog::BatchCopy, "SpinEdit1", 16, 1024, "1025", 1024},
    {Dialog::BatchCopy, "SpinEdit1", 16, 1024, "1024", 1024},
    {Dialog::BatchCopy, "SpinEdit1", 16, 1024, "5", 16},
    {Dialog::BatchCopy, "SpinEdit1", 16, 1024, "640", 640},
    // Index page: small pictures 16-200, columns 1-99, the table's numbers 0-99.
    {Dialog::IndexPage, "SpinEdit1", 16, 200, "300", 200},
    {Dialog::IndexPage, "SpinEdit1", 16, 200, "201", 200},
    {Dialog::IndexPage, "SpinEdit1", 16, 200, "9", 16},
    {Dialog::IndexPage, "SpinCols", 1, 99, "0", 1},
    {Dialog::IndexPage, "SpinCols", 1, 99, "99", 99},
    {Dialog::IndexPage, "SpinWidth", 0, 99, "0", 0},
    {Dialog::IndexPage, "SpinWidth", 0, 99, "120", 12},         // two characters
    {Dialog::IndexPage, "SpinSpace", 0, 99, "99", 99},
    {Dialog::IndexPage, "SpinPad", 0, 99, "7", 7},
    // Customize: frame 1-15, picture 32-200.
    {Dialog::Customize, "SpinFrame", 1, 15, "20", 15},
    {Dialog::Customize, "SpinFrame", 1, 15, "0", 1},
    {Dialog::Customize, "SpinPic", 32, 200, "300", 200},
    {Dialog::Customize, "SpinPic", 32, 200, "16", 32},
    // Slide show seconds, 0-999 in three digits: a fourth digit is not taken.
    {Dialog::SlideShow, "SpinSecond", 0, 999, "5000", 500},
    {Dialog::SlideShow, "SpinSecond", 0, 999, "999", 999},
    {Dialog::SlideShow, "SpinSecond", 0, 999, "0", 0},
    // Wallpaper size, 4-1024 in four digits.
    {Dialog::Wallpaper, "SpinEdit1", 4, 1024, "5000", 1024},
    {Dialog::Wallpaper, "SpinEdit1", 4, 1024, "2", 4},
    {Dialog::Wallpaper, "SpinEdit1", 4, 1024, "800", 800},
};

class NumberBoxesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QImage image(40, 30, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        writeJpeg(pictures.file(QStringLiteral("a.jpg")), image, 80, false);
    }

    std::unique_ptr<QWidget> open(Dialog dialog)
    {
        const Profile profile(iniPath());
        switch (dialog) {
        case Dialog::JpegQuality:
            return std::make_unique<TJpegSaveDlg>(profile);
        case Dialog::BatchCopy:
            return std::make_unique<TAllSaveDlg>(main->folder, main->build, profile);
        case Dialog::IndexPage:
            return std::make_unique<TMakeIndexDlg>(main->folder, page, main->build, profile);
        case Dialog::Customize:
            return std::make_unique<TCustomize>(main->look, profile);
        case Dialog::SlideShow:
            return std::make_unique<TSlideDlg>(*main->viewerCommands, profile);
        case Dialog::Wallpaper:
            return std::make_unique<TSetWallPaperDlg>(
                pictures.path(), QStringLiteral("a.jpg"), profile,
                WallpaperFiles{settings.file(QStringLiteral("Pixvoran.bmp")), settings.file(QStringLiteral("backup.bmp"))});
        }
        return nullptr;
    }

    IndexPageState page;
};

TEST_F(NumberBoxesTest, ATypedNumberIsTakenWithinTheBoxRange)
{
    for (const TypedCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "dialog " << int(c.dialog) << ", " << c.box << ", typed " << c.typed);
        const std::unique_ptr<QWidget> dialog = open(c.dialog);
        auto* box = dialog->findChild<SpinEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->minimum(), c.minimum);
        EXPECT_EQ(box->maximum(), c.maximum);

        dialog->show();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        // While typed: what a dialog reads now.
        EXPECT_EQ(box->currentValue(), c.taken);

        // Once left: the box shows and holds the number it took.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &leave);
        EXPECT_EQ(box->text(), QString::number(c.taken));
        EXPECT_EQ(box->value(), c.taken);
        EXPECT_EQ(box->currentValue(), c.taken);
    }
}

TEST_F(NumberBoxesTest, WhatIsNoNumberIsRefusedOrStandsForTheMinimum)
{
    const std::unique_ptr<QWidget> dialog = open(Dialog::JpegQuality);
    auto* box = dialog->findChild<SpinEdit*>(QStringLiteral("SpinEdit1"));
    ASSERT_NE(box, nullptr);
    dialog->show();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("8x-,.5"));   // only the digits go in
    EXPECT_EQ(box->text(), QStringLiteral("85"));
    EXPECT_EQ(box->currentValue(), 85);

    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(box->currentValue(), 1);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &leave);
    EXPECT_EQ(box->value(), 1);
}

} // namespace
