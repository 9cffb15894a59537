/*
 * Calls the menu commands directly on a CopyCommands object, with a plain widget as owner. A reply
 * is queued first, then the command runs to its end, and the recorded calls, folder.LastTargetDir
 * and the files on disk show what it did. The icon command does its work at once for the picked
 * folder; the other two open a dialog, which these tests reject.
 */
#include "copy/CopyCommands.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "imaging/BmpWriter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

// The File menu's batch copy and icon commands.
namespace {

class CopyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.setObjectName(QStringLiteral("Main"));
        folder.CurrentDir = source.path();
        // Makes the last destination the source folder itself, so the icon test can tell where the
        // picker starts, and a stray icon after a cancel would turn up beside p.bmp.
        folder.LastTargetDir = source.path();
        QImage picture(20, 10, QImage::Format_RGB888);
        picture.fill(Qt::red);
        writeBmp(source.file(QStringLiteral("p.bmp")), picture);
    }

    TempFolder source;
    TempFolder target;
    TempFolder settings;
    QWidget owner;
    FolderSource folder;
    BuildControl build;
    ScriptedDialogs dialogs;
    // Must stay below the members it is built from, as members are initialised in the order of
    // their declaration.
    CopyCommands commands{owner, folder, build, Profile(settings.file(QStringLiteral("Pixvoran.ini")))};
};

TEST_F(CopyCommandsTest, IconsGoIntoTheChosenFolderWhichBecomesTheLastDestination)
{
    const QString chosen = target.file(QStringLiteral("icons"));   // a new folder, as the picker made it
    QDir().mkpath(chosen);
    dialogs.pickFolder(chosen);
    commands.MakeIconClick();

    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].initial, source.path());
    EXPECT_EQ(dialogs.calls()[0].newFolders, Dialogs::NewFolders::Offered);
    // The picked path has no final "/"; the command adds it before storing.
    EXPECT_EQ(folder.LastTargetDir, chosen + QLatin1Char('/'));
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files), QStringList{QStringLiteral("p.ico")});
}

TEST_F(CopyCommandsTest, CancellingTheFolderDoesNothing)
{
    dialogs.pickFolder(std::nullopt);
    commands.MakeIconClick();
    EXPECT_EQ(folder.LastTargetDir, source.path());
    EXPECT_EQ(QDir(source.path()).entryList(QDir::Files), QStringList{QStringLiteral("p.bmp")});
}

TEST_F(CopyCommandsTest, BatchCopyShowsItsDialogOverTheMainWindow)
{
    dialogs.runDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("一括コピー設定"));
        return int(QDialog::Rejected);
    });
    commands.SaveAs1Click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("AllSaveDlg"));
    EXPECT_TRUE(dialogs.calls()[0].hasOwner);
}

TEST_F(CopyCommandsTest, IndexPageDialogOverTheMainWindow)
{
    dialogs.runDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ｲﾝﾃﾞｯｸｽHTML作成"));
        return int(QDialog::Rejected);
    });
    commands.HTML1Click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("MakeIndexDlg"));
    EXPECT_TRUE(dialogs.calls()[0].hasOwner);
}

} // namespace
