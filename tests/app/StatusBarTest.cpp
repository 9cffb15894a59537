#include "support/StringPrinting.h"

#include "controls/ElidedLabel.h"
#include "support/MainWindowTest.h"

#include <QTest>

namespace {

// The status bar's text never sets the main window's width: a text wider
// than the bar is shortened in its middle, so that the beginning of a folder
// path and what is done with it stay in view, and the whole text is the
// bar's tool tip.
TEST_F(MainWindowTest, ALongStatusTextIsShortenedAndNeverWidensTheWindow)
{
    main->resize(640, 480);
    QWidget* panel = main->findChild<QWidget*>(QStringLiteral("StatusPanel"));
    ASSERT_TRUE(panel);

    QString path = QStringLiteral("/home/user/");
    for (int level = 1; level <= 30; ++level)
        path += QStringLiteral("folder%1/").arg(level);
    const QString opening = path + QStringLiteral("を開いています...");
    main->setStatusText(opening);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->width(), 640);
    EXPECT_LE(main->minimumSizeHint().width(), 640);
    EXPECT_EQ(main->statusText(), opening);
    EXPECT_EQ(panel->toolTip(), opening);

    // A text that fits is shown whole, with no tool tip to repeat it.
    main->setStatusText(QStringLiteral("Enter押下か右ｸﾘｯｸで各画像に対応するﾒﾆｭｰが出ます"));
    QCoreApplication::processEvents();
    EXPECT_EQ(main->width(), 640);
    EXPECT_TRUE(panel->toolTip().isEmpty());
}

// The label behind it: what is left out is the middle.
TEST(ElidedLabel, ShowsTheBeginningAndTheEndOfATextTooLong)
{
    QString text = QStringLiteral("/home/user/");
    for (int level = 1; level <= 30; ++level)
        text += QStringLiteral("folder%1/").arg(level);
    text += QStringLiteral("を開いています...");
    ElidedLabel label;
    label.resize(400, 20);
    label.show();
    label.setText(text);
    const QString shown = label.shownText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/user/folder1/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("を開いています..."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), 400);
    EXPECT_EQ(label.toolTip(), text);
    EXPECT_EQ(label.minimumSizeHint().width(), 0);

    // Wide enough, the whole text and no tool tip.
    label.resize(label.sizeHint().width(), 20);
    EXPECT_EQ(label.shownText(), text);
    EXPECT_TRUE(label.toolTip().isEmpty());
    // A folder name is shown as it is written, never as markup.
    label.setText(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(label.shownText(), QStringLiteral("<b>x</b>"));
}

} // namespace
