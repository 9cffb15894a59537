/*
 * Checks the About box in two ways: built directly, for its look, timer and keys, and opened from
 * the main window's menu. The direct tests need no main window and run no modal loop. The menu
 * test answers the dialog through a handler instead of a user.
 */
#include "about/AboutBox.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The About box: its texts and places, the face that comes and goes every
// 10 seconds, and the keys that close it or not.
namespace {

TEST(AboutBox, TextsAndPlaces)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(box.size(), QSize(276, 239));
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("Zelvora"));
    EXPECT_TRUE(box.ProductName->font().bold());
    EXPECT_TRUE(box.Label1->font().italic());
    EXPECT_EQ(box.Version->text(), QStringLiteral("Version 1.03"));
    EXPECT_EQ(box.Label2->text(),
              QStringLiteral("This software is based in part on the work of the Independent JPEG Group"));
    EXPECT_EQ(box.Edit1->text(), QStringLiteral("https://zelvora.example/"));
    EXPECT_TRUE(box.Edit1->isReadOnly());
    EXPECT_EQ(box.ProgramIcon->geometry(), QRect(11, 10, 147, 149));
    EXPECT_EQ(box.Face1->geometry(), QRect(88, 53, 43, 56));
    EXPECT_EQ(box.OKButton->geometry(), QRect(174, 118, 75, 25));
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
    EXPECT_FALSE(box.Face1->pixmap().isNull());
}

// The face shows from 10 to 20 seconds and goes again: each tick of the
// 10-second timer flips it.
TEST(AboutBox, TheFaceComesAndGoesEveryTenSeconds)
{
    TAboutBox box;
    EXPECT_TRUE(box.Timer1->isActive());
    EXPECT_EQ(box.Timer1->interval(), 10000);
    // The box is never shown here, so isVisible() would be false for its children in either state;
    // isHidden() reads the face's own flag.
    EXPECT_TRUE(box.Face1->isHidden());
    const bool expected[] = {true, false, true};   // after 10, 20, 30 seconds
    for (const bool shown : expected) {
        // Fires the signal by name, so thirty seconds of ticks take no waiting.
        QMetaObject::invokeMethod(box.Timer1, "timeout");
        EXPECT_EQ(!box.Face1->isHidden(), shown);
    }
}

TEST(AboutBox, EnterClosesAndEscDoesNothing)
{
    TAboutBox box;
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    // A rejected dialog has result 0 as well, so the visibility check above is the one that proves
    // Esc was ignored.
    EXPECT_EQ(box.result(), 0);
    QTest::keyClick(box.OKButton, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

class AboutMenuTest : public MainWindowTest {};

TEST_F(AboutMenuTest, TheHelpMenuOpensIt)
{
    // Set before the trigger, which runs the menu action at once.
    dialogs.runDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("AboutBox"));
        return int(QDialog::Accepted);
    });
    item("About1")->trigger();
    // The check inside the handler runs only if a dialog opens; this count catches a menu item
    // that opens none.
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

} // namespace
