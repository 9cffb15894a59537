#include "dirtree/DirTreeWindows.h"
#include "imaging/JpegEncoder.h"
#include "platform/Desktop.h"
#include "support/MainWindowTest.h"
#include "viewer/ViewerCommands.h"
#include "wallpaper/SetWallPaperDlg.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>

// 壁紙にする: the program's windows step aside while the dialog runs, and
// the main window comes back.
namespace {

class BackGroundCommandTest : public MainWindowTest {};

TEST_F(BackGroundCommandTest, TheWindowsStepAsideAndTheMainWindowComesBack)
{
    NoDesktop none;
    setDesktop(&none);
    QImage image(30, 20, QImage::Format_RGB888);
    image.fill(Qt::blue);
    writeJpeg(pictures.file(QStringLiteral("w.jpg")), image, 80, false);
    main->DisplayImage(1);
    main->Image1MouseMove(1);
    main->show();
    fileList.show();
    main->viewerCommands->ShowView(1);
    TDirForm* tree = main->dirTrees->DirTreeClick();

    bool checked = false;
    dialogs.runDialog([&](QDialog& dialog) {
        auto& wallpaper = static_cast<TSetWallPaperDlg&>(dialog);
        EXPECT_EQ(wallpaper.FileNM->text(), QStringLiteral("w.jpg"));
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(fileList.isVisible());
        EXPECT_TRUE(tree->isMinimized());
        int viewers = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("Viewer") && window->isVisible())
                ++viewers;
        EXPECT_EQ(viewers, 0);
        checked = true;
        return int(QDialog::Accepted);
    });
    item("BackGround1")->trigger();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(fileList.isVisible());   // not brought back
    setDesktop(nullptr);
}

} // namespace
