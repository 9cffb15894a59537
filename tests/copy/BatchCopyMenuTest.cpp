/*
 * Runs the batch copy from the menu action to the copied file, through a real main window and a
 * scripted dialog. The action is disabled until DisplayImage shows a folder with a picture;
 * triggering it then opens the dialog, whose run stores the typed folder as the window's last
 * destination.
 */
#include "copy/AllSaveDlg.h"
#include "imaging/JpegEncoder.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// The batch copy of the main window's File menu: available once a folder
// with pictures is shown, and copying from that folder.
namespace {

class BatchCopyMenuTest : public MainWindowTest {};

TEST_F(BatchCopyMenuTest, CopiesTheShownFolderIntoTheTypedOne)
{
    EXPECT_FALSE(item("SaveAs1")->isEnabled());
    QImage image(8, 6, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    pictures.write(QStringLiteral("a.jpg"), encodeJpeg(image, 80, false));
    main->DisplayImage(1);
    ASSERT_TRUE(item("SaveAs1")->isEnabled());
    EXPECT_FALSE(item("MakeIcon")->isVisible());

    TempFolder target;
    const QString last = main->folder.LastTargetDir;
    // Must be queued before trigger(), which returns only when the dialog and its copy are done.
    dialogs.runDialog([&](QDialog& dialog) {
        auto& batch = static_cast<TAllSaveDlg&>(dialog);
        EXPECT_EQ(batch.DirTo->text().toStdString(), last.toStdString());
        batch.DirTo->setText(target.path());
        batch.OKBtn->click();
        return batch.result();
    });
    item("SaveAs1")->trigger();
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(main->folder.LastTargetDir, target.path());
}

} // namespace
