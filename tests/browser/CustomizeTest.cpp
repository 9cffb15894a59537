/*
 * Checks the dialog that chooses picture size, frame size and plate display, from the arithmetic
 * of its preview to the values it hands back. The geometry tests pin customizePreview and
 * previewPlate to fixed rectangles, and several dialog tests then use customizePreview for their
 * expected positions. Two stores matter throughout: the dialog takes its starting values from the
 * settings file, while OK puts the choice into main->look and leaves the file alone. Tests that
 * depend on either store therefore fill it before they construct TCustomize. Parameter tables
 * cover the OK results, the ways to cancel and the texts typed into the number boxes.
 */
#include "app/TMain.h"
#include "browser/Costom.h"
#include "grid/CustomizePreview.h"
#include "browser/TFileListWin.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "platform/Profile.h"
#include "support/MainWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// --- the preview arithmetic ---

struct PreviewCase {
    int frameSize;
    int pictureSize;
    QRect frame;
    QRect plate;
};
// GoogleTest finds this overload through the type's namespace and uses it in failure messages;
// without it the case would be shown as raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << "frame " << c.frameSize << ", picture " << c.pictureSize; }

class PreviewGeometryTest : public ::testing::TestWithParam<PreviewCase> {};

// The frame's side is the picture size plus four times the frame size, since an outer and an inner
// bevel lie on each side. For frame size 5 and picture size 132 that is 132 + 20 = 152.
TEST_P(PreviewGeometryTest, FrameIsCentredAndPlateSitsTwoPixelsBelowIt)
{
    const PreviewCase& c = GetParam();
    const PreviewGeometry geometry = customizePreview(c.frameSize, c.pictureSize);
    EXPECT_EQ(geometry.frame, c.frame);
    EXPECT_EQ(geometry.plate, c.plate);
}

// The expected rectangles centre the frame in an area 390 wide and 260 high. For side 152 the left
// edge is (390 - 152) / 2 = 119 and the top is (260 - 152) / 2 = 54. The plate, 132 by 51, is
// centred on the frame: 119 + (152 - 132) / 2 = 129, with its top at 54 + 152 + 2 = 208.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PreviewGeometryTest,
    ::testing::Values(
        // The largest cell fills the preview's height.
        PreviewCase{15, 200, QRect(65, 0, 260, 260), QRect(129, 262, 132, 51)},
        // The smallest: a plate wider than its frame reaches out on both sides.
        PreviewCase{1, 32, QRect(177, 112, 36, 36), QRect(129, 150, 132, 51)},
        // The defaults.
        PreviewCase{5, 132, QRect(119, 54, 152, 152), QRect(129, 208, 132, 51)},
        // Odd sides: every half is cut toward zero, also the plate's negative
        // offset (-43.5 gives -43, not -44).
        PreviewCase{2, 37, QRect(172, 107, 45, 45), QRect(129, 154, 132, 51)},
        PreviewCase{1, 129, QRect(128, 63, 133, 133), QRect(128, 198, 132, 51)}));

// Traced: left is 111 + (152 - 132) / 2 = 121 and top is 50 + 152 + 2 = 204.
TEST(PreviewPlateTest, FollowsAFrameWhereverItIs)
{
    // The dialog's first layout is not one the formula gives; the plate rule
    // still places the plate under it.
    EXPECT_EQ(previewPlate(QRect(111, 50, 152, 152)), QRect(121, 204, 132, 51));
}

// --- the dialog ---

class CustomizeTest : public MainWindowTest {
protected:
    // Call this before constructing the dialog, which reads the file as it is built. Despite the
    // key's name, PlateVisible holds the number of the chosen radio item: 0 shows the plate, other
    // values hide it.
    void writeThumbnailSettings(int imageSize, int frameSize, int plateVisible) const
    {
        const Profile profile = main->settings();
        ASSERT_TRUE(profile.writeInt(QStringLiteral("Thumbnail"), QStringLiteral("ImageSize"), imageSize));
        ASSERT_TRUE(profile.writeInt(QStringLiteral("Thumbnail"), QStringLiteral("FrameSize"), frameSize));
        ASSERT_TRUE(profile.writeInt(QStringLiteral("Thumbnail"), QStringLiteral("PlateVisible"), plateVisible));
    }

    // The raw bytes are compared rather than single keys, so a rewrite that keeps the three values
    // but alters anything else in the file also shows up.
    QByteArray settingsBytes() const { return settings.read(QStringLiteral("Pixvoran.ini")); }

    // frameMargin is twice the frame size used by the dialog and the file: frame size 5
    // corresponds to margin 10.
    void setMainLook(int imageSize, int frameMargin, quint16 plateHidden)
    {
        main->look.ImageSize = imageSize;
        main->look.FrameMargin = frameMargin;
        main->look.PlateHidden = plateHidden;
    }

    void expectMainLook(int imageSize, int frameMargin, quint16 plateHidden) const
    {
        EXPECT_EQ(main->look.ImageSize, imageSize);
        EXPECT_EQ(main->look.FrameMargin, frameMargin);
        EXPECT_EQ(main->look.PlateHidden, plateHidden);
    }

    // QAbstractSpinBox keeps its lineEdit() accessor protected, so the inner edit is looked up as
    // a child. Setting its text leaves the box half typed, which setValue() cannot do.
    static QLineEdit* editOf(QSpinBox* box) { return box->findChild<QLineEdit*>(); }

    // Sends the focus-out event directly, so the box finishes its text even when the dialog is not
    // on the screen and no real focus moves.
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }

};

// The file and the main window hold different values for all three settings, so a value taken from
// the wrong one cannot pass unnoticed.
TEST_F(CustomizeTest, StartsFromTheSettingsFileNotFromTheMainWindow)
{
    writeThumbnailSettings(100, 8, 1);
    setMainLook(150, 4, 0);

    TCustomize dialog(main->look, main->settings());

    EXPECT_EQ(dialog.SpinPic->value(), 100);
    EXPECT_EQ(dialog.SpinFrame->value(), 8);
    EXPECT_EQ(dialog.plateItem(), 1);
    EXPECT_TRUE(dialog.RadioPlate->item(1)->isChecked());
    // The preview shows those values.
    const PreviewGeometry expected = customizePreview(8, 100);
    EXPECT_EQ(dialog.PanelDoc->geometry(), expected.frame);
    EXPECT_EQ(dialog.PanelDoc->bevelWidth(), 8);
    EXPECT_EQ(dialog.PanelInfo->geometry(), expected.plate);
    EXPECT_TRUE(dialog.PanelInfo->isHidden());
    EXPECT_EQ(dialog.pos(), QPoint(316, 138));
}

// The look is set to values unlike the defaults, which shows that a missing setting falls back to
// 132, 5 and 0 and not to the main window. The plate at (122, 203) is the fixed first layout; the
// plate rule would give (121, 204) for this frame.
TEST_F(CustomizeTest, WithoutSettingsThePreviewKeepsItsFirstLayout)
{
    setMainLook(64, 2, 1);

    TCustomize dialog(main->look, main->settings());

    EXPECT_EQ(dialog.SpinPic->value(), 132);
    EXPECT_EQ(dialog.SpinFrame->value(), 5);
    EXPECT_EQ(dialog.plateItem(), 0);
    EXPECT_EQ(dialog.PanelDoc->geometry(), QRect(111, 50, 152, 152));
    EXPECT_EQ(dialog.PanelDoc->bevelWidth(), 5);
    EXPECT_EQ(dialog.PanelInfo->geometry(), QRect(122, 203, 132, 51));
    EXPECT_FALSE(dialog.PanelInfo->isHidden());
}

// 500 is cut to the upper limit 200 and 0 is raised to the lower limit 1.
TEST_F(CustomizeTest, SettingsOutsideTheRangesAreBroughtIntoThem)
{
    writeThumbnailSettings(500, 0, 3);

    TCustomize dialog(main->look, main->settings());

    EXPECT_EQ(dialog.SpinPic->value(), 200);
    EXPECT_EQ(dialog.SpinFrame->value(), 1);
    // Any value but 0 hides the plates in the main window.
    EXPECT_EQ(dialog.plateItem(), 1);
}

TEST_F(CustomizeTest, ThePreviewFollowsTheControls)
{
    TCustomize dialog(main->look, main->settings());

    dialog.SpinFrame->setValue(15);
    dialog.SpinPic->setValue(200);
    // The side is 200 + 4 * 15 = 260, which leaves no space above the frame, so its top is 0.
    EXPECT_EQ(dialog.PanelDoc->geometry(), QRect(65, 0, 260, 260));
    EXPECT_EQ(dialog.PanelDoc->bevelWidth(), 15);
    EXPECT_EQ(dialog.PanelInfo->geometry(), QRect(129, 262, 132, 51));

    // Typing moves it too, before the box is left.
    editOf(dialog.SpinPic)->setText(QStringLiteral("100"));
    EXPECT_EQ(dialog.PanelDoc->geometry(), customizePreview(15, 100).frame);

    // Item 1 hides the plate and item 0 shows it again; the plate must then stand where the
    // current sizes put it, not where it stood in the first layout.
    dialog.RadioPlate->item(1)->click();
    EXPECT_TRUE(dialog.PanelInfo->isHidden());
    dialog.RadioPlate->item(0)->click();
    EXPECT_FALSE(dialog.PanelInfo->isHidden());
    EXPECT_EQ(dialog.PanelInfo->geometry(), customizePreview(15, 100).plate);
}

// The preview frame is a thumbnail's frame before its picture is in: a
// raised bevel outside, a lowered one inside it, each as wide as the frame
// size, and the frame's face (the dark colour) filling the rest.
TEST_F(CustomizeTest, ThePreviewFrameIsRaisedOutsideLoweredInsideWithTheFaceInTheMiddle)
{
    TCustomize dialog(main->look, main->settings());
    // Magenta marks pixels that no painting reached, so a gap in the frame differs from both bevel
    // colours and the face.
    const QRgb unpainted = QColor(Qt::magenta).rgb();
    for (int frameSize : {1, 5, 15}) {
        SCOPED_TRACE(frameSize);
        dialog.SpinFrame->setValue(frameSize);
        PreviewFrame& frame = *dialog.PanelDoc;
        ASSERT_EQ(frame.width(), frame.height());
        QImage screen(frame.size(), QImage::Format_RGB32);
        screen.fill(unpainted);
        // With empty render flags neither the window background nor child widgets are drawn, so
        // the image holds just what the frame paints itself.
        frame.render(&screen, QPoint(), QRegion(frame.rect()), QWidget::RenderFlags());

        const QRgb light = frame.palette().color(QPalette::Light).rgb();
        const QRgb face = frame.palette().color(QPalette::Dark).rgb();
        const int last = frame.width() - 1;
        const int middle = frame.width() / 2;
        // The shadow is whatever the outer bevel's bottom-right corner has:
        // neither the light colour nor unpainted.
        const QRgb shadow = screen.pixel(last, last);
        ASSERT_NE(shadow, light);
        ASSERT_NE(shadow, unpainted);
        // In from each corner and from the middle of each side: first the
        // outer bevel, then the inner one with the colours the other way round.
        for (int line = 0; line < 2 * frameSize; ++line) {
            const bool outer = line < frameSize;
            const QRgb topLeft = outer ? light : shadow;
            const QRgb bottomRight = outer ? shadow : light;
            EXPECT_EQ(screen.pixel(line, line), topLeft) << "line " << line;
            EXPECT_EQ(screen.pixel(middle, line), topLeft) << "line " << line;
            EXPECT_EQ(screen.pixel(line, middle), topLeft) << "line " << line;
            EXPECT_EQ(screen.pixel(last - line, last - line), bottomRight) << "line " << line;
            EXPECT_EQ(screen.pixel(middle, last - line), bottomRight) << "line " << line;
            EXPECT_EQ(screen.pixel(last - line, middle), bottomRight) << "line " << line;
        }
        // Mismatches are counted and checked once, which avoids a separate failure for every wrong
        // pixel. With frame size 5 the side is 152, so x and y run from 10 to 141, exactly the 132
        // pixels of the picture.
        int notFace = 0;
        for (int y = 2 * frameSize; y <= last - 2 * frameSize; ++y)
            for (int x = 2 * frameSize; x <= last - 2 * frameSize; ++x)
                notFace += screen.pixel(x, y) != face;
        EXPECT_EQ(notFace, 0);
    }
}

struct OkCase {
    const char* name;
    int mainImageSize;      // the main window's picture size before
    int frameSize;          // chosen in the dialog
    int pictureSize;
    int plateItem;
    // kCustomizeOk when the picture size differs from mainImageSize, otherwise kCustomizeNo. Both
    // mean the choice was taken over; cancelling has a value of its own.
    int result;
};
void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

class CustomizeOkTest : public CustomizeTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(CustomizeOkTest, PutsTheChoiceIntoTheMainWindowAndTellsWhetherTheSizeChanged)
{
    const OkCase& c = GetParam();
    writeThumbnailSettings(132, 5, 0);
    setMainLook(c.mainImageSize, 10, 0);
    // Taken after the test's own writes, so the comparison at the end covers only what the dialog
    // does.
    const QByteArray before = settingsBytes();

    TCustomize dialog(main->look, main->settings());
    dialog.SpinFrame->setValue(c.frameSize);
    dialog.SpinPic->setValue(c.pictureSize);
    dialog.RadioPlate->setItemIndex(c.plateItem);
    dialog.OKButton->click();

    EXPECT_EQ(dialog.result(), c.result);
    // The look must be updated for kCustomizeNo too. In the FrameOnly case the picture size stays
    // 132, yet the margin goes from 10 to 16.
    expectMainLook(c.pictureSize, 2 * c.frameSize, static_cast<quint16>(c.plateItem));
    // Writing the settings is the caller's part.
    EXPECT_EQ(settingsBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CustomizeOkTest,
    ::testing::Values(OkCase{"FrameOnly", 132, 8, 132, 0, kCustomizeNo},
                      OkCase{"PlateOnly", 132, 5, 132, 1, kCustomizeNo},
                      OkCase{"NothingChanged", 132, 5, 132, 0, kCustomizeNo},
                      OkCase{"SmallerPictures", 132, 5, 100, 0, kCustomizeOk},
                      // Compared with the main window, not with the file.
                      OkCase{"MainWindowDiffersFromFile", 100, 5, 132, 0, kCustomizeOk}),
    [](const ::testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

struct CancelCase {
    const char* name;
    std::function<void(TCustomize&)> end;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CustomizeCancelTest : public CustomizeTest, public ::testing::WithParamInterface<CancelCase> {};

// All three controls are moved away from their starting values first, so any choice that slipped
// into the look would be seen.
TEST_P(CustomizeCancelTest, EndsWithCancelAndChangesNothing)
{
    writeThumbnailSettings(132, 5, 0);
    setMainLook(132, 10, 0);
    const QByteArray before = settingsBytes();

    TCustomize dialog(main->look, main->settings());
    dialog.SpinFrame->setValue(9);
    dialog.SpinPic->setValue(64);
    dialog.RadioPlate->setItemIndex(1);
    // exec() blocks until the dialog ends, so the closing action is queued beforehand and runs
    // once the dialog's event loop has started.
    QTimer::singleShot(0, &dialog, [&dialog] { GetParam().end(dialog); });
    const int result = dialog.exec();

    EXPECT_EQ(result, kCustomizeCancel);
    expectMainLook(132, 10, 0);
    EXPECT_EQ(settingsBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CustomizeCancelTest,
    ::testing::Values(CancelCase{"CancelButton", [](TCustomize& d) { d.CancelButton->click(); }},
                      CancelCase{"Escape",
                                 [](TCustomize& d) {
                                     // The key goes to the dialog itself, whose QDialog handling
                                     // turns Escape into a rejection.
                                     QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                     QCoreApplication::sendEvent(&d, &escape);
                                 }},
                      CancelCase{"CloseButton", [](TCustomize& d) { d.close(); }}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

struct TypedCase {
    const char* name;
    bool pictureBox;        // SpinPic, else SpinFrame
    const char* typed;
    int reads;              // what the box stands for while the text is there
    const char* afterLeaving;
};
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class SpinTextTest : public CustomizeTest, public ::testing::WithParamInterface<TypedCase> {};

// The number a half-typed text stands for has to agree in four places: currentValue() while
// typing, the preview, the box after it is left, and the look after OK. A text below the range
// follows the same rule, so "7" in the picture box counts as 32.
TEST_P(SpinTextTest, ATextThatIsNoNumberReadsAsTheMinimum)
{
    const TypedCase& c = GetParam();
    TCustomize dialog(main->look, main->settings());
    SpinEdit* box = c.pictureBox ? dialog.SpinPic : dialog.SpinFrame;

    editOf(box)->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(box->currentValue(), c.reads);
    // No settings are written here, so the box that is not typed into keeps its default, 5 or 132.
    const int frameSize = c.pictureBox ? 5 : c.reads;
    const int pictureSize = c.pictureBox ? c.reads : 132;
    EXPECT_EQ(dialog.PanelDoc->geometry(), customizePreview(frameSize, pictureSize).frame);

    // Until this point the box still shows the typed text; losing the focus replaces it with the
    // number it stood for.
    leave(box);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.afterLeaving));
    EXPECT_EQ(box->value(), c.reads);

    dialog.OKButton->click();
    EXPECT_EQ(main->look.ImageSize, pictureSize);
    EXPECT_EQ(main->look.FrameMargin, 2 * frameSize);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpinTextTest,
    ::testing::Values(TypedCase{"EmptyPicture", true, "", 32, "32"},
                      TypedCase{"EmptyFrame", false, "", 1, "1"},
                      TypedCase{"SignOnly", true, "-", 32, "32"},
                      TypedCase{"Letters", false, "ab", 1, "1"},
                      TypedCase{"BelowRange", true, "7", 32, "32"},
                      TypedCase{"InRange", true, "77", 77, "77"}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// Were the raw 5 taken over, the main window would get a picture size below the minimum of 32.
TEST_F(CustomizeTest, EnterInAHalfTypedBoxCorrectsItBeforeTheDefaultButton)
{
    setMainLook(132, 10, 0);
    TCustomize dialog(main->look, main->settings());
    // QDialog lets Enter click a default button only while that button is visible, so the dialog
    // has to be shown first.
    dialog.show();
    dialog.SpinPic->setFocus();
    editOf(dialog.SpinPic)->setText(QStringLiteral("5"));

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.SpinPic, &enter);

    // The corrected size 32 differs from the main window's 132, hence kCustomizeOk and not
    // kCustomizeNo.
    EXPECT_EQ(dialog.result(), kCustomizeOk);
    EXPECT_EQ(main->look.ImageSize, 32);
}

} // namespace
