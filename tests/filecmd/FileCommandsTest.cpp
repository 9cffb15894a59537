/*
 * Runs the rename, delete, send, clipboard and information commands through the main window's menu
 * items and list keys, on real files in temporary folders. A test writes its pictures, shows the
 * folder with DisplayImage(1), selects a cell with Image1MouseMove, queues the answers to the
 * coming dialogs and then triggers the command. The queue must be filled first, because the
 * command asks its questions while the trigger call is still running. Afterwards the test compares
 * the disk, the dialogs that were shown, the cells and the file list. The last test needs no
 * window and checks the information text by itself.
 */
#include "browser/ThumbnailBrowser.h"
#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "filecmd/FileInfo.h"
#include "imaging/JpegEncoder.h"
#include "platform/Profile.h"
#include "support/MainWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps its own data folder, because deleted files go to the trash below XDG_DATA_HOME and would
// otherwise land in the trash of whoever runs the tests.
class FileCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // Set before the base SetUp runs, so that whatever it starts already sees the temporary
        // data folder.
        qputenv("XDG_DATA_HOME", QDir(dataHome.path()).absolutePath().toUtf8());
        MainWindowTest::SetUp();
    }
    // Also takes back the change a test makes to the variable itself, as
    // DeleteThatFailsKeepsTheCell does.
    void TearDown() override { qputenv("XDG_DATA_HOME", savedDataHome); }

    // Writes a one-coloured JPEG 6 pixels high. Tests vary the width to tell pictures apart by
    // their bytes or size. With padTo, zero bytes after the encoded data bring the file to exactly
    // that length, which gives the sort by size something to work on; a padTo no larger than the
    // encoded data changes nothing.
    void picture(const QString& name, int width = 8, qint64 padTo = 0)
    {
        QImage image(width, 6, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        QByteArray data = encodeJpeg(image, 80, false);
        if (padTo > data.size())
            data.append(QByteArray(padTo - data.size(), '\0'));
        pictures.write(name, data);
    }

    // Writes the pictures and shows the folder. The ASSERT leaves only this helper when the count
    // is wrong, so the calling test still goes on.
    void build(const QStringList& names)
    {
        for (const QString& name : names)
            picture(name);
        main->DisplayImage(1);
        ASSERT_EQ(main->shown.count(), names.size());
    }


    // Cell K shows line K-1, carries number K, and one frame is marked.
    void expectNumberingHolds() const
    {
        // The loop reads list rows by the cell count, so both counts must agree first; item(n - 1)
        // would be null past the end of the list. With no cells the loop checks nothing.
        ASSERT_EQ(main->shown.count(), fileList.FileList->count());
        for (int n = 1; n <= main->shown.count(); ++n) {
            EXPECT_EQ(main->shown.cell(n).number, n);
            EXPECT_EQ(main->shown.cell(n).LabelName, fileList.FileList->item(n - 1)->text());
            // Compares two yes-or-no answers, so it fails both when the selected cell's row is not
            // current and when another row is. With cell 3 selected, row 2 must be the current
            // one.
            EXPECT_EQ(fileList.FileList->currentRow() == n - 1, n == main->shown.SelectedThumb()) << n;
        }
    }

    void trigger(const char* item) { main->menus.item(QString::fromLatin1(item))->trigger(); }

    QByteArray savedDataHome;
    TempFolder dataHome;
};

// Each case starts from a fresh folder with other.jpg, a subfolder sub and the file to rename,
// then checks the prompt, the disk, the cells and the refusal message.
TEST_F(FileCommandsTest, Rename)
{
    struct Case {
        const char* label;
        const char* original;
        // No value means the dialog was cancelled, which is different from confirming some text.
        std::optional<QString> typed;
        const char* result;       // the file's name afterwards
        bool refused;
    };
    // The old extension is put behind whatever was typed: "a.png" for b.jpg gives a.png.jpg, and
    // "c" for b.JPG gives c.JPG with its capitals. In the same way "other" becomes other.jpg,
    // which exists, so it is refused. "sub/x" is refused although the folder sub is there, so a
    // rename cannot move a file.
    const Case cases[] = {
        {"extension kept as it was", "b.JPG", QStringLiteral("c"), "c.JPG", false},
        {"typed extension is doubled", "b.jpg", QStringLiteral("a.png"), "a.png.jpg", false},
        {"empty text leaves the bare extension", "b.jpg", QStringLiteral(""), ".jpg", false},
        {"existing name is refused", "b.jpg", QStringLiteral("other"), "b.jpg", true},
        {"a slash is refused", "b.jpg", QStringLiteral("sub/x"), "b.jpg", true},
        {"cancel changes nothing", "b.jpg", std::nullopt, "b.jpg", false},
        {"Japanese name", "b.jpg", QStringLiteral("夕焼け 2"), "夕焼け 2.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A file left by the case before, such as c.jpg, would change which names are taken.
        QDir(pictures.path()).removeRecursively();
        QDir().mkpath(pictures.path());
        pictures.makeFolder(QStringLiteral("sub"));
        picture(QStringLiteral("other.jpg"));
        const QString original = QString::fromUtf8(c.original);
        // Width 10 instead of 8 gives this file other bytes than other.jpg, so the content check
        // below would notice if the two were mixed up.
        picture(original, 10);
        main->DisplayImage(1);
        // indexOf counts from 0 and cells from 1. A name that is not shown gives -1 and so cell 0.
        const int N = shownNames().indexOf(original) + 1;
        main->Image1MouseMove(N);

        const QByteArray content = pictures.read(original);
        // Drops the calls of the case before, so that front() below is this case's name prompt.
        dialogs.clear();
        dialogs.enterText(c.typed);
        // The message box comes only with a refusal, so its Ok is queued only then, after the text
        // for the prompt.
        if (c.refused)
            dialogs.answer(Dialogs::Answer::Ok);
        trigger("Rename1");

        EXPECT_EQ(dialogs.calls().front().caption, QStringLiteral("名前の変更"));
        EXPECT_EQ(dialogs.calls().front().text, QStringLiteral("新しい名前を入れてください。(拡張子不要)"));
        // The prompt offers the name up to its last dot, "b" for b.JPG, since the extension is
        // added again afterwards.
        EXPECT_EQ(dialogs.calls().front().initial, original.left(original.lastIndexOf(QLatin1Char('.'))));
        const QString result = QString::fromUtf8(c.result);
        EXPECT_TRUE(QFileInfo::exists(pictures.file(result)));
        // The renamed (or kept) file holds the picture's bytes unchanged.
        EXPECT_EQ(pictures.read(result), content);
        EXPECT_TRUE(QFileInfo::exists(pictures.file(QStringLiteral("other.jpg"))));
        EXPECT_TRUE(QFileInfo::exists(pictures.file(QStringLiteral("sub/"))));
        EXPECT_TRUE(shownNames().contains(result));
        if (c.refused)
            EXPECT_EQ(dialogs.messageTexts(), QStringList({"名前の変更はできませんでした。"}));
        expectNumberingHolds();
    }
}

// Another program makes a file of the new name while the user types it: the
// rename is refused with the message and both files keep their bytes.
TEST_F(FileCommandsTest, RenameRacingWithANewFileOfThatNameReplacesNothing)
{
    picture(QStringLiteral("b.jpg"), 10);
    main->DisplayImage(1);
    main->Image1MouseMove(shownNames().indexOf(QStringLiteral("b.jpg")) + 1);
    const QByteArray content = pictures.read(QStringLiteral("b.jpg"));

    // c.jpg does not exist when the command starts; the callback makes it while the prompt is
    // open. A test for the name made before the prompt would therefore miss it.
    dialogs.enterText(QStringLiteral("c"), [this] { pictures.write(QStringLiteral("c.jpg"), "arrived meanwhile"); });
    dialogs.answer(Dialogs::Answer::Ok);
    trigger("Rename1");

    EXPECT_EQ(dialogs.messageTexts(), QStringList({"名前の変更はできませんでした。"}));
    EXPECT_EQ(pictures.read(QStringLiteral("b.jpg")), content);
    EXPECT_EQ(pictures.read(QStringLiteral("c.jpg")), QByteArray("arrived meanwhile"));
    EXPECT_TRUE(shownNames().contains(QStringLiteral("b.jpg")));
}

TEST_F(FileCommandsTest, RenameResortsOnlyWhenSortedByName)
{
    // The sizes fall as the names rise, so the order by name (a, b, c) is the reverse of the order
    // by size (c, b, a) and the two sorts cannot be confused.
    picture(QStringLiteral("a.jpg"), 8, 3000);
    picture(QStringLiteral("b.jpg"), 8, 2000);
    picture(QStringLiteral("c.jpg"), 8, 1000);
    main->DisplayImage(1);
    main->Image1MouseMove(1);
    // Sorted by name, the renamed a.jpg moves from cell 1 behind b and c to cell 3, and the
    // selection has to follow it there.
    dialogs.enterText(QStringLiteral("z"));
    trigger("Rename1");
    EXPECT_EQ(shownNames(), QStringList({"b.jpg", "c.jpg", "z.jpg"}));
    EXPECT_EQ(main->shown.SelectedThumb(), 3);  // the renamed picture stays selected
    expectNumberingHolds();

    trigger("Asc2");  // by size: c, b, z
    EXPECT_EQ(shownNames(), QStringList({"c.jpg", "b.jpg", "z.jpg"}));
    main->Image1MouseMove(1);
    dialogs.enterText(QStringLiteral("y"));
    trigger("Rename1");
    // c.jpg became y.jpg but keeps cell 1, because its size did not change. A new sort by name
    // would have given b, y, z.
    EXPECT_EQ(shownNames(), QStringList({"y.jpg", "b.jpg", "z.jpg"}));
    expectNumberingHolds();
}

// Deletes one picture per case and checks that the cells behind it move up, that the selection
// lands on a neighbour and that the menu follows when the last picture goes.
TEST_F(FileCommandsTest, DeleteRenumbersAndSelects)
{
    struct Case {
        int count;
        int deleted;
        // A cell number after the delete; 0 means that nothing is selected because no cell is
        // left.
        int selectedAfter;
    };
    // The selection stays on the same number, where the next picture has moved in, unless that
    // number is now past the end. Deleting 2 of 5 selects 2, deleting 5 of 5 selects 4, and
    // deleting 1 of 1 selects 0.
    const Case cases[] = {{5, 1, 1}, {5, 2, 2}, {5, 5, 4}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delete " << c.deleted << " of " << c.count);
        QDir(pictures.path()).removeRecursively();
        QDir().mkpath(pictures.path());
        QStringList names;
        // With one-digit numbers the order by name is the order of creation, so picture p3 stands
        // in cell 3 and names[2] is its name.
        for (int i = 1; i <= c.count; ++i)
            names << QStringLiteral("p%1.jpg").arg(i);
        build(names);
        main->Image1MouseMove(c.deleted);

        dialogs.clear();
        dialogs.answer(Dialogs::Answer::Yes);
        trigger("Delete1");

        EXPECT_EQ(dialogs.messages().front().buttons, Dialogs::Buttons::YesNo);
        EXPECT_FALSE(QFileInfo::exists(pictures.file(names[c.deleted - 1])));
        names.removeAt(c.deleted - 1);
        EXPECT_EQ(shownNames(), names);
        EXPECT_EQ(main->shown.SelectedThumb(), c.selectedAfter);
        expectNumberingHolds();
        // Re-arranged: 8 x 6 pictures shown 132 x 99 stand on their row's
        // line, 132 - 99 = 33 below the slot's top; rows of 4 are 206 apart.
        ASSERT_EQ(main->browser->ColCount, 4);
        // At most four cells are left here, so (n - 1) / 4 is 0 and each top is 0 * 206 + 1 + 33 =
        // 34. A cell 5 would start the second row at 240.
        for (int n = 1; n <= main->shown.count(); ++n)
            EXPECT_EQ(main->shown.cell(n).frame.top(), (n - 1) / 4 * 206 + 1 + 33) << n;
        // count is the number before the delete, so count > 1 means that a picture remains. When
        // the last one is gone, Show1 is hidden, while SaveAs1 and HTML1 stay visible or not as
        // they were and are checked for being disabled.
        EXPECT_EQ(main->menus.item(QStringLiteral("Show1"))->isVisible(), c.count > 1);
        EXPECT_EQ(main->menus.item(QStringLiteral("SaveAs1"))->isEnabled(), c.count > 1);
        EXPECT_EQ(main->menus.item(QStringLiteral("HTML1"))->isEnabled(), c.count > 1);
    }
}

TEST_F(FileCommandsTest, DeclinedDeleteChangesNothing)
{
    build({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    dialogs.answer(Dialogs::Answer::No);
    // No cell was chosen, so the command works on the one DisplayImage(1) selected, a.jpg.
    trigger("Delete1");
    EXPECT_TRUE(QFileInfo::exists(pictures.file(QStringLiteral("a.jpg"))));
    EXPECT_EQ(main->shown.count(), 2);
    EXPECT_EQ(main->shown.SelectedThumb(), 1);
}

TEST_F(FileCommandsTest, DeleteThatFailsKeepsTheCell)
{
    build({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    main->Image1MouseMove(2);
    // No trash can be made under a data folder inside a file, and b.jpg has
    // become a folder, which removing a file cannot take away.
    qputenv("XDG_DATA_HOME", "/dev/null/data");
    // Done after the folder was shown, so the cell for b.jpg still stands while the disk holds
    // something else under that name.
    ASSERT_TRUE(QFile::remove(pictures.file(QStringLiteral("b.jpg"))));
    pictures.makeFolder(QStringLiteral("b.jpg"));

    dialogs.answer(Dialogs::Answer::Yes);   // to the trash?
    dialogs.answer(Dialogs::Answer::Yes);   // then for good?
    dialogs.answer(Dialogs::Answer::Ok);    // cannot delete
    trigger("Delete1");

    // The order of the texts shows the steps: the trash is tried first, deleting for good is asked
    // about only after that failed, and the last box reports that this failed too.
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList({QStringLiteral("'b.jpg' をごみ箱に移しますか?"),
                           QStringLiteral("'b.jpg' はごみ箱に移せません。\n完全に削除しますか?"),
                           QStringLiteral("'b.jpg' を削除できません.")}));
    EXPECT_TRUE(QFileInfo(pictures.file(QStringLiteral("b.jpg"))).isDir());
    EXPECT_EQ(shownNames(), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    EXPECT_EQ(main->shown.SelectedThumb(), 2);
    expectNumberingHolds();
}

// The Delete key works in both lists of the window: FileList holds the pictures and ListBox1 the
// other files, here notes.txt.
TEST_F(FileCommandsTest, DeleteKeysInTheFileListWindow)
{
    picture(QStringLiteral("a.jpg"));
    picture(QStringLiteral("b.jpg"));
    pictures.write(QStringLiteral("notes.txt"), "text");
    main->DisplayImage(1);

    dialogs.answer(Dialogs::Answer::Yes);
    QTest::keyClick(fileList.FileList, Qt::Key_Delete);
    EXPECT_EQ(shownNames(), QStringList({"b.jpg"}));

    // The key acts on the current row, so one is set before it is pressed.
    fileList.ListBox1->setCurrentRow(0);
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::keyClick(fileList.ListBox1, Qt::Key_Delete);
    EXPECT_FALSE(QFileInfo::exists(pictures.file(QStringLiteral("notes.txt"))));
    EXPECT_EQ(fileList.ListBox1->count(), 1);  // the name stays until the next build
    // Where the file lands depends on the file systems. The home trash lies under XDG_DATA_HOME; a
    // file on another file system goes to a .Trash folder with the user's number at the top of
    // that one, here user 0 on the root file system. The first path is joined without a slash, so
    // dataHome.path() has to end in one.
    EXPECT_TRUE(QFileInfo::exists(dataHome.path() + QStringLiteral("Trash/files/notes.txt"))
                || QFileInfo::exists(QStringLiteral("/.Trash-0/files/notes.txt")));
}

// Sends the same picture four times: to an empty folder, onto an existing file with No, into its
// own folder with Yes, and with the folder choice cancelled.
TEST_F(FileCommandsTest, SendToFolder)
{
    build({QStringLiteral("a.jpg")});
    const QByteArray original = pictures.read(QStringLiteral("a.jpg"));
    TempFolder target;

    dialogs.pickFolder(target.path());
    trigger("SendToFolder");
    EXPECT_EQ(dialogs.calls().front().initial, main->folder.LastTargetDir);
    EXPECT_EQ(dialogs.calls().front().newFolders, Dialogs::NewFolders::Offered);
    EXPECT_EQ(target.read(QStringLiteral("a.jpg")), original);

    // An existing copy: asked, and No keeps it.
    target.write(QStringLiteral("a.jpg"), "keep me");
    // Without this, messages().front() and the queued answers could still come from the first
    // send.
    dialogs.clear();
    dialogs.pickFolder(target.path());
    dialogs.answer(Dialogs::Answer::No);
    trigger("SendToFolder");
    EXPECT_EQ(dialogs.messages().front().text, target.file(QStringLiteral("a.jpg")) + QStringLiteral("は既に存在します。\n上書きしますか。"));
    EXPECT_EQ(dialogs.messages().front().buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(target.read(QStringLiteral("a.jpg")), QByteArray("keep me"));

    // Into the picture's own folder, answered Yes: the file stays whole.
    dialogs.pickFolder(pictures.path());
    // Source and target are the same file here. A copy that emptied the target before reading the
    // source would lose the picture, so the bytes are compared with those read at the start.
    dialogs.answer(Dialogs::Answer::Yes);
    trigger("SendToFolder");
    EXPECT_EQ(pictures.read(QStringLiteral("a.jpg")), original);

    // With no folder chosen nothing is to be asked afterwards, so no further answer is queued.
    dialogs.pickFolder(std::nullopt);
    trigger("SendToFolder");
}

TEST_F(FileCommandsTest, SendToProgramPassesThePathAsOneArgument)
{
    // A shell would split this name at its spaces and semicolon and run the touch inside it, which
    // would leave a file called pwned. Handed over as a plain argument, it arrives unchanged.
    const QString name = QStringLiteral("a b \"c\" $(touch pwned) `id`;.jpg");
    build({name});
    TempFolder tools;
    const QString record = tools.file(QStringLiteral("argv.txt"));
    // printf repeats its format for each argument, so the record holds the argument count and then
    // each argument, all followed by a bar: one argument gives "1|path|". The text goes to a .tmp
    // file first and is then renamed, so the record is complete as soon as it exists.
    const QString script = tools.write(QStringLiteral("record"),
                                       QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                                           .arg(record)
                                           .toUtf8());
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);

    dialogs.pickOpenFile(script);
    trigger("SendToExe");
    EXPECT_EQ(dialogs.calls().front().caption, QStringLiteral("送り先アプリケーション"));

    QElapsedTimer waited;
    waited.start();
    // The program runs on its own after the command returns, so its record is awaited in steps of
    // 20 ms for up to 10 seconds. If it does not come, opening it below fails the test.
    while (!QFileInfo::exists(record) && waited.elapsed() < 10000)
        QThread::msleep(20);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("1|") + pictures.file(name) + QStringLiteral("|"));
    // A touch would write to the working folder of whatever ran it, so both the picture's folder
    // and the program's are searched.
    EXPECT_FALSE(QFileInfo::exists(pictures.file(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(tools.file(QStringLiteral("pwned"))));
}

TEST_F(FileCommandsTest, Clipboard)
{
    // The width of 300 makes 300 x 6 the mark of the picture read from its file, as opposed to the
    // bitmap of the cell.
    picture(QStringLiteral("a.jpg"), 300);
    main->DisplayImage(1);
    QClipboard* clipboard = QGuiApplication::clipboard();

    trigger("NameToClip");
    EXPECT_EQ(clipboard->text(), pictures.file(QStringLiteral("a.jpg")));
    trigger("ImageToClip");
    EXPECT_EQ(clipboard->image().size(), main->shown.cell(1).bitmap.size());
    trigger("OriginalToClip");
    EXPECT_EQ(clipboard->image().size(), QSize(300, 6));

    // A file that went away: the error box, and the clipboard keeps what it had.
    QFile::remove(pictures.file(QStringLiteral("a.jpg")));
    dialogs.answer(Dialogs::Answer::Ok);
    trigger("OriginalToClip");
    EXPECT_EQ(dialogs.messages().front().icon, Dialogs::Icon::Error);
    // Still the image of the last successful OriginalToClip; the failed read must not clear or
    // replace it. The same holds for the unreadable file below.
    EXPECT_EQ(clipboard->image().size(), QSize(300, 6));

    // A file that is no picture: the loader's text, with its own full stop
    // and no second one.
    pictures.write(QStringLiteral("a.jpg"), "this is no JPEG picture");
    // Empties the record so that the count of one below covers this failure alone.
    dialogs.clear();
    dialogs.answer(Dialogs::Answer::Ok);
    trigger("OriginalToClip");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages().front().text, QStringLiteral("ファイルa.jpgは展開できない形式でした。"));
    EXPECT_EQ(dialogs.messages().front().caption, applicationTitle());
    EXPECT_EQ(dialogs.messages().front().icon, Dialogs::Icon::Error);
    EXPECT_EQ(clipboard->image().size(), QSize(300, 6));
}

TEST_F(FileCommandsTest, InformationWindowShowsThePlate)
{
    picture(QStringLiteral("a.jpg"), 40);
    main->DisplayImage(1);
    QString memo;
    // The callback runs while the window is open and stands in for the user. It copies the text
    // out, because the window's widgets need not exist after the command, and its return value is
    // the dialog's result. The text field is found by its object name Memo1, and another name
    // would give a null pointer here.
    dialogs.runDialog([&](QDialog& dialog) {
        memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("情報"));
        return int(QDialog::Accepted);
    });
    trigger("PopParent");
    const ThumbCell& cell = main->shown.cell(1);
    // The lines end in \n here though fileInfoText joins them with \r\n, because QPlainTextEdit
    // returns its lines separated by \n. Size and date are taken from the cell's own labels, so
    // window and cell must agree.
    EXPECT_EQ(memo, QStringLiteral("[ファイル名] = \"a.jpg\"\n[ファイルサイズ] = \"%1\"\n"
                                   "[画像サイズ] WIDTH = \"40\", HEIGHT = \"6\"\n[更新日] = \"%2\"")
                        .arg(cell.LabelSize, cell.LabelTime));
}

TEST(FileInfoText, WithAndWithoutAPixelSize)
{
    // The two numbers are taken out of the cell's text, 640 before the × and 480 after it, and the
    // unit in brackets is dropped.
    EXPECT_EQ(fileInfoText(QStringLiteral("a.jpg"), QStringLiteral("640×480(ﾋﾟｸｾﾙ)"), QStringLiteral("1.13KB"),
                           QStringLiteral("1999/ 3/ 5")),
              QStringLiteral("[ファイル名] = \"a.jpg\"\r\n[ファイルサイズ] = \"1.13KB\"\r\n"
                             "[画像サイズ] WIDTH = \"640\", HEIGHT = \"480\"\r\n[更新日] = \"1999/ 3/ 5\""));
    // Without a pixel size the line asks the user to show the picture in the viewer first; the
    // other three lines stay the same.
    EXPECT_EQ(fileInfoText(QStringLiteral("a.jpg"), QString(), QStringLiteral("1.13KB"), QStringLiteral("1999/ 3/ 5")),
              QStringLiteral("[ファイル名] = \"a.jpg\"\r\n[ファイルサイズ] = \"1.13KB\"\r\n"
                             "[画像サイズ] いったんビューワー表示して情報を得てください。\r\n[更新日] = \"1999/ 3/ 5\""));
}

} // namespace
