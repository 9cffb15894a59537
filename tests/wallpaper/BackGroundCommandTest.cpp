/*
 * Triggers the wallpaper menu item and checks the program from inside the dialog, through a
 * function handed to dialogs.runDialog() that runs in place of the user. Each test first installs
 * a desktop of its own, writes and lists a picture and points at cell 1, then triggers the item.
 * The desktop is a local object known to the program only by its address, so setDesktop(nullptr)
 * has to come before the test ends.
 */
#include "dirtree/DirTreeWindows.h"
#include "imaging/JpegEncoder.h"
#include "platform/Desktop.h"
#include "platform/FileDesktop.h"
#include "support/MainWindowTest.h"
#include "viewer/ViewerCommands.h"
#include "wallpaper/SetWallPaperDlg.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

#include <sys/stat.h>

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
    // A viewer and a directory tree are opened as well, so that each kind of window has something
    // to put aside.
    main->viewerCommands->ShowView(1);
    TDirForm* tree = main->dirTrees->DirTreeClick();

    // Shows that the function below really ran; without it, a command that opened no dialog would
    // skip the checks inside unnoticed.
    bool checked = false;
    dialogs.runDialog([&](QDialog& dialog) {
        auto& wallpaper = static_cast<TSetWallPaperDlg&>(dialog);
        EXPECT_EQ(wallpaper.FileNM->text(), QStringLiteral("w.jpg"));
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(fileList.isVisible());
        // The tree is minimised, while the main window and the file list are hidden.
        EXPECT_TRUE(tree->isMinimized());
        int viewers = 0;
        // Viewers are found by object name among the top-level windows. Only visible ones count,
        // so a viewer that still exists but is hidden is accepted.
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

// The desktop shows the program's own earlier wallpaper bitmap: the backup
// "設定" makes of it goes into the user's own runtime folder, readable by
// the user alone, never into the temporary folder every user shares.
TEST_F(BackGroundCommandTest, TheBackupStaysInTheUsersOwnRuntimeFolder)
{
    TempFolder runtime;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().chopped(1).toUtf8());
    const QString shared = QDir::tempPath() + QStringLiteral("/Pixvoran.bmp");
    // A file left by an earlier run would make the check for its absence fail.
    QFile::remove(shared);

    const QString ours = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Pixvoran.bmp");
    QDir().mkpath(QFileInfo(ours).absolutePath());
    QImage earlier(8, 8, QImage::Format_RGB888);
    earlier.fill(Qt::green);
    ASSERT_TRUE(earlier.save(ours, "BMP"));
    // The source is readable by everyone, so the backup's 0600 cannot come from copying the
    // source's permissions.
    ASSERT_TRUE(QFile::setPermissions(ours, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    TempFolder desktopFolder;
    // The desktop file names the program's own bitmap as the current wallpaper, the state in which
    // a backup is made.
    desktopFolder.write(QStringLiteral("desktop.ini"), ("[Desktop]\r\nWallpaper=" + ours + "\r\nTileWallpaper=0\r\n").toUtf8());
    FileDesktop file(desktopFolder.file(QStringLiteral("desktop.ini")));
    setDesktop(&file);

    QImage image(30, 20, QImage::Format_RGB888);
    image.fill(Qt::blue);
    writeJpeg(pictures.file(QStringLiteral("w.jpg")), image, 80, false);
    main->DisplayImage(1);
    main->Image1MouseMove(1);
    const QString backup = runtime.file(QStringLiteral("zelvora/Pixvoran.bmp"));
    dialogs.runDialog([&](QDialog& dialog) {
        // The click makes the backup, and it is examined while the dialog is still open.
        static_cast<TSetWallPaperDlg&>(dialog).OKBtn->click();
        // Zeroed first, so after a failed stat() the mode check fails too and does not read
        // leftover memory.
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(backup).constData(), &status), 0) << backup.toStdString();
        // The mask drops the file type bits and keeps the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        EXPECT_FALSE(QFile::exists(shared));
        return int(QDialog::Accepted);
    });
    item("BackGround1")->trigger();
    setDesktop(nullptr);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    // This bitmap lies in the application's data folder and not in a TempFolder, so the test
    // removes it itself.
    QFile::remove(ours);
}

} // namespace
