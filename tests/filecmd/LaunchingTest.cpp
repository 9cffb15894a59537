/*
 * Triggers the commands that hand a file or folder to the desktop and compares the calls noted by
 * a RecordingLauncher with what was expected. The fixture shows a folder with one picture, whose
 * name has a space, and one text file, and keeps scripts in a second folder. Most tests go through
 * a menu item or the file list; the last two also call ExecuteFile directly to see its choice of
 * kind and its return value.
 */
#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "imaging/JpegEncoder.h"
#include "filecmd/FileCommands.h"
#include "support/MainWindowTest.h"
#include "support/RecordingLauncher.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

// What the launching commands ask of the desktop: a document opens with its
// associated program, a program starts with its argument list, a folder
// opens in the file manager; a failure is not reported.
namespace {

using Kind = RecordingLauncher::Kind;
using Call = RecordingLauncher::Call;

class LaunchingTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QImage image(8, 6, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        pictures.write(QStringLiteral("a b.jpg"), encodeJpeg(image, 80, false));
        pictures.write(QStringLiteral("notes.txt"), "text");
        main->DisplayImage(1);
        ASSERT_EQ(main->shown.count(), 1);
        // Several tests expect that no dialog came up, so the record starts empty.
        dialogs.clear();
    }

    // An executable shell script in the tools folder.
    QString script(const QString& name) const
    {
        const QString path = tools.write(name, "#!/bin/sh\nexit 0\n");
        // write() makes a plain file; the execute permission is what lets it count as a program.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return path;
    }

    // Drops a closing slash and the like, so that two spellings of one folder compare equal.
    static QString folderOf(const QString& path) { return QDir::cleanPath(path); }

    RecordingLauncher launcher;
    TempFolder tools;
};

TEST_F(LaunchingTest, AssociatedProgramOpensTheSelectedPicture)
{
    item("ExecLink")->trigger();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, Kind::Document);
    EXPECT_EQ(launcher.calls[0].path, pictures.file(QStringLiteral("a b.jpg")));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(LaunchingTest, PictureMarkedExecutableIsOpenedNotRun)
{
    const QString path = pictures.file(QStringLiteral("a b.jpg"));
    // The execute permission alone must not turn a picture into a program, unlike the script in
    // ExecuteFileDecidesByWhatThePathIs.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    item("ExecLink")->trigger();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, Kind::Document);
}

TEST_F(LaunchingTest, ExploreOpensTheShownFolderInTheFileManager)
{
    item("Explore1")->trigger();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, Kind::Folder);
    EXPECT_EQ(folderOf(launcher.calls[0].path), folderOf(pictures.path()));
}

TEST_F(LaunchingTest, SendToProgramStartsItWithThePictureAsOneArgument)
{
    const QString program = script(QStringLiteral("viewer.sh"));
    dialogs.pickOpenFile(program);
    item("SendToExe")->trigger();
    ASSERT_EQ(launcher.calls.size(), 1u);
    // The path with its space stays one entry of the argument list, and the working folder is the
    // program's, not the picture's.
    EXPECT_EQ(launcher.calls[0],
              (Call{Kind::Program, program, {pictures.file(QStringLiteral("a b.jpg"))}, folderOf(tools.path())}));
}

TEST_F(LaunchingTest, OtherFileOfTheFileListOpensWithItsProgram)
{
    QListWidget* others = fileList.ListBox1;
    ASSERT_EQ(others->count(), 1);
    others->setCurrentRow(0);
    // Emits the list's signal directly, so the test does not depend on where the row is drawn.
    Q_EMIT others->itemDoubleClicked(others->item(0));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, Kind::Document);
    EXPECT_EQ(launcher.calls[0].path, pictures.file(QStringLiteral("notes.txt")));
}

// The same call yields three kinds: an executable file is a program, another file a document, a
// folder a folder.
TEST_F(LaunchingTest, ExecuteFileDecidesByWhatThePathIs)
{
    const QString program = script(QStringLiteral("run.sh"));
    tools.write(QStringLiteral("page.htm"), "<p>");
    tools.makeFolder(QStringLiteral("sub"));
    const struct {
        const char* path;   // relative to the working folder
        Kind kind;
    } cases[] = {{"run.sh", Kind::Program}, {"page.htm", Kind::Document}, {"sub", Kind::Folder}};
    for (const auto& c : cases) {
        // Each case must add exactly one call, so those of the case before are removed.
        launcher.calls.clear();
        EXPECT_TRUE(main->fileCommands->ExecuteFile(QString::fromUtf8(c.path), {QStringLiteral("x y")}, tools.path())) << c.path;
        ASSERT_EQ(launcher.calls.size(), 1u) << c.path;
        EXPECT_EQ(launcher.calls[0].kind, c.kind) << c.path;
        // The paths are given relative to the working folder but reach the launcher in full: "sub"
        // arrives as the folder sub inside tools.
        EXPECT_EQ(folderOf(launcher.calls[0].path), folderOf(tools.file(QString::fromUtf8(c.path)))) << c.path;
        // Arguments are passed for each kind, but their arrival is checked only for a program.
        if (c.kind == Kind::Program)
            EXPECT_EQ(launcher.calls[0].arguments, QStringList{QStringLiteral("x y")});
    }
}

TEST_F(LaunchingTest, FailureIsReturnedAndNotReported)
{
    launcher.succeeds = false;
    EXPECT_FALSE(main->fileCommands->ExecuteFile(pictures.file(QStringLiteral("a b.jpg")), {}, pictures.path()));
    item("ExecLink")->trigger();
    item("Explore1")->trigger();
    // One call each from ExecuteFile, ExecLink and Explore1: a failed launch is neither repeated
    // nor tried another way.
    EXPECT_EQ(launcher.calls.size(), 3u);
    EXPECT_TRUE(dialogs.calls().empty());
}

} // namespace
