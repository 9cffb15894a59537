#include "bookmarks/BookMarkDlg.h"
#include "bookmarks/BookmarkCommands.h"
#include "bookmarks/BookmarkFile.h"
#include "imaging/JpegEncoder.h"
#include "platform/Profile.h"
#include "support/MainWindowTest.h"
#include "support/OrdinaryUser.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>

// The しおり menu: its items from the file, opening a bookmark, adding one.
namespace {

class BookmarkMenuTest : public MainWindowTest {
protected:
    QString bookmarkFile() const { return settings.file(QStringLiteral("BookMark.dat")); }
    void restart()
    {
        main.reset();
        MainWindowTest::SetUp();
    }
    QStringList itemTitles() const
    {
        QStringList titles;
        for (const QAction* action : main->bookmarks->items())
            titles << action->text();
        return titles;
    }
};

TEST_F(BookmarkMenuTest, FirstStartCreatesAnEmptyFileAndShowsOnlyAdd)
{
    EXPECT_TRUE(QFile::exists(bookmarkFile()));
    EXPECT_TRUE(settings.read(QStringLiteral("BookMark.dat")).isEmpty());
    EXPECT_TRUE(main->bookmarks->items().isEmpty());
    EXPECT_FALSE(item("EditBookMark")->isVisible());
    EXPECT_FALSE(item("LineBookMark")->isVisible());
}

TEST_F(BookmarkMenuTest, ItemsUpToTheListsEnd)
{
    settings.write(QStringLiteral("BookMark.dat"),
                   "\"一\" \"/a/\" \"\" \"\" \"100\"\r\n\"二\" \"/b/\"\r\n\r\n\"三\" \"/c/\"\r\n");
    restart();
    EXPECT_EQ(itemTitles(), QStringList({QStringLiteral("一"), QStringLiteral("二")}));
    EXPECT_TRUE(item("EditBookMark")->isVisible());
    // A line of one character ends the menu there.
    settings.write(QStringLiteral("BookMark.dat"), "\"一\"\r\nx\r\n\"二\"\r\n");
    main->bookmarks->CreateBookMark();
    EXPECT_EQ(itemTitles(), QStringList{QStringLiteral("一")});
}

TEST_F(BookmarkMenuTest, OpeningShowsTheFolderWithTheSizeBroughtIntoRange)
{
    QImage image(40, 30, QImage::Format_RGB888);
    image.fill(Qt::darkYellow);
    writeJpeg(pictures.file(QStringLiteral("a.jpg")), image, 80, false);
    settings.write(QStringLiteral("BookMark.dat"),
                   ("\"small\" \"" + pictures.path() + "\" \"\" \"pre\" \"20\"\r\n").toUtf8());
    restart();
    ASSERT_EQ(main->bookmarks->items().size(), 1);
    main->bookmarks->items().first()->trigger();
    EXPECT_EQ(main->folder.CurrentDir, pictures.path());
    EXPECT_EQ(main->folder.ThumbPrefix, QStringLiteral("pre"));
    EXPECT_EQ(main->look.ImageSize, 32);
    EXPECT_EQ(Profile(iniPath()).readInt(QStringLiteral("Thumbnail"), QStringLiteral("ImageSize"), 0), 32);
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("a.jpg")});

    // A bookmark whose line went away behind the program's back: a message
    // says so, nothing is opened, and the menu shows the file as it is.
    settings.write(QStringLiteral("BookMark.dat"), "");
    main->folder.CurrentDir = QStringLiteral("/elsewhere/");
    dialogs.clear();
    dialogs.answer(Dialogs::Answer::Ok);
    main->bookmarks->OpenBookMark(1);
    EXPECT_EQ(main->folder.CurrentDir, QStringLiteral("/elsewhere/"));
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("しおり「small」はしおりのファイルにありません。\nしおりのメニューを作り直しました。")});
    EXPECT_TRUE(main->bookmarks->items().isEmpty());
}

// Two running copies of the program share one BookMark.dat: the other copy
// adds, reorders or deletes bookmarks while this one's menu stays as it
// was made.  Choosing an item opens the bookmark of the title chosen, found
// in the file as it is at that moment, or says it is gone; either way the
// menu is made anew from the file.
TEST_F(BookmarkMenuTest, AChosenBookmarkIsTheOneOfItsTitleInTheFileAsItIsNow)
{
    QImage image(40, 30, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    for (const char* name : {"a/p.jpg", "b/p.jpg", "x/p.jpg", "y/p.jpg"})
        writeJpeg(pictures.write(QString::fromLatin1(name)), image, 80, false);
    const auto line = [this](const char* title, const char* folder) {
        return QByteArray("\"") + title + "\" \"" + pictures.file(QString::fromLatin1(folder)).toUtf8()
            + "\" \"\" \"\" \"100\"\r\n";
    };

    // The other copy adds "y" before this one adds "x": this copy's item 1
    // is "x", the file's line 1 is "y".
    appendBookmark(bookmarkFile(), parseBookmarkLine(QString::fromUtf8(line("y", "y/"))));
    main->folder.CurrentDir = pictures.file(QStringLiteral("x/"));
    dialogs.enterText(QStringLiteral("x"));
    main->bookmarks->AddBookMarkClick();
    ASSERT_EQ(itemTitles(), QStringList{QStringLiteral("x")});
    main->folder.CurrentDir = pictures.path();
    main->bookmarks->items().first()->trigger();
    EXPECT_EQ(main->folder.CurrentDir, pictures.file(QStringLiteral("x/")));
    EXPECT_EQ(itemTitles(), QStringList({QStringLiteral("y"), QStringLiteral("x")}));

    // The other copy's editor swaps the two bookmarks.
    settings.write(QStringLiteral("BookMark.dat"), line("一", "a/") + line("二", "b/"));
    main->bookmarks->CreateBookMark();
    settings.write(QStringLiteral("BookMark.dat"), line("二", "b/") + line("一", "a/"));
    main->bookmarks->items().first()->trigger();
    EXPECT_EQ(main->folder.CurrentDir, pictures.file(QStringLiteral("a/")));
    EXPECT_EQ(itemTitles(), QStringList({QStringLiteral("二"), QStringLiteral("一")}));

    // The other copy deletes "一": nothing is opened, a message says why.
    settings.write(QStringLiteral("BookMark.dat"), line("二", "b/"));
    main->folder.CurrentDir = pictures.path();
    dialogs.clear();
    dialogs.answer(Dialogs::Answer::Ok);
    main->bookmarks->items().last()->trigger();
    EXPECT_EQ(main->folder.CurrentDir, pictures.path());
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("しおり「一」はしおりのファイルにありません。\nしおりのメニューを作り直しました。")});
    EXPECT_EQ(itemTitles(), QStringList{QStringLiteral("二")});
}

// A BookMark.dat nobody may write is not replaced: adding a bookmark reports
// it in the error box with the reason, and the file stays as it was.
TEST_F(BookmarkMenuTest, AddingToAReadOnlyFileIsReported)
{
    const QByteArray one = "\"一\" \"/a/\" \"\" \"\" \"100\"\r\n";
    settings.write(QStringLiteral("BookMark.dat"), one);
    ASSERT_TRUE(QFile::setPermissions(bookmarkFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    restart();
    main->folder.CurrentDir = pictures.path();
    dialogs.enterText(QStringLiteral("新しい"));
    dialogs.answer(Dialogs::Answer::Ok);
    main->bookmarks->AddBookMarkClick();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("ファイル") + bookmarkFile() + QStringLiteral("に書き込めません (読み取り専用のファイルです)"));
    EXPECT_EQ(settings.read(QStringLiteral("BookMark.dat")), one);
}

TEST_F(BookmarkMenuTest, AddingAppendsTheShownFolderAndSurvivesARestart)
{
    main->folder.CurrentDir = pictures.path();
    main->folder.ThumbDir.clear();
    main->folder.ThumbPrefix.clear();
    dialogs.enterText(QStringLiteral(" 夏 の 旅 "));
    main->bookmarks->AddBookMarkClick();
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("しおり追加"));
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("しおりの標題を入力してください。省略不可"));
    EXPECT_EQ(itemTitles(), QStringList{QStringLiteral(" 夏 の 旅 ")});
    EXPECT_TRUE(item("EditBookMark")->isVisible());
    EXPECT_EQ(settings.read(QStringLiteral("BookMark.dat")),
              ("\" 夏 の 旅 \" \"" + pictures.path() + "\" \"\" \"\" \"" + QString::number(main->look.ImageSize)
               + "\"\r\n").toUtf8());

    // Cancel, an empty title and a title with a double quote add nothing.
    dialogs.clear();
    dialogs.enterText(std::nullopt);
    dialogs.enterText(QString());
    dialogs.enterText(QStringLiteral("say \"hi\""));
    dialogs.answer(Dialogs::Answer::Ok);
    for (int i = 0; i < 3; ++i)
        main->bookmarks->AddBookMarkClick();
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(itemTitles().size(), 1);

    restart();
    EXPECT_EQ(itemTitles(), QStringList{QStringLiteral(" 夏 の 旅 ")});
}

TEST_F(BookmarkMenuTest, TheEditorsChangesShowInTheMenu)
{
    settings.write(QStringLiteral("BookMark.dat"), "\"一\" \"/a/\" \"\" \"\" \"100\"\r\n\"二\" \"/b/\" \"\" \"\" \"100\"\r\n");
    restart();
    ASSERT_TRUE(item("EditBookMark")->isVisible());
    dialogs.runDialog([](QDialog& dialog) {
        auto& editor = static_cast<TBookMarkDlg&>(dialog);
        editor.BtnDown->click();
        editor.OKBtn->click();
        return editor.result();
    });
    item("EditBookMark")->trigger();
    EXPECT_EQ(itemTitles(), QStringList({QStringLiteral("二"), QStringLiteral("一")}));

    // Cancel: the menu as it was.
    dialogs.runDialog([](QDialog& dialog) {
        static_cast<TBookMarkDlg&>(dialog).CancelBtn->click();
        return dialog.result();
    });
    item("EditBookMark")->trigger();
    EXPECT_EQ(itemTitles(), QStringList({QStringLiteral("二"), QStringLiteral("一")}));
}

// The same file through the menu: 編集 reports it and does not open the
// editor, so nothing can write the file.
TEST_F(BookmarkMenuTest, EditingAFileThatCannotBeReadOpensNoEditor)
{
    const QByteArray two = "\"一\" \"/a/\" \"\" \"\" \"100\"\r\n\"二\" \"/b/\" \"\" \"\" \"100\"\r\n";
    settings.write(QStringLiteral("BookMark.dat"), two);
    restart();
    ASSERT_TRUE(giveToOrdinaryUser(settings.path()));
    ASSERT_TRUE(QFile::setPermissions(bookmarkFile(), QFile::WriteOwner));
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.active());
        dialogs.answer(Dialogs::Answer::Ok);   // the read error; no editor is asked for
        item("EditBookMark")->trigger();
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].kind, ScriptedDialogs::Kind::Message);
        EXPECT_EQ(dialogs.calls()[0].icon, Dialogs::Icon::Error);
        EXPECT_EQ(dialogs.calls()[0].text,
                  bookmarkFile() + QStringLiteral(" を読むことができません (アクセスが許可されていません)"));
    }
    EXPECT_EQ(settings.read(QStringLiteral("BookMark.dat")), two);
    EXPECT_EQ(itemTitles(), QStringList({QStringLiteral("一"), QStringLiteral("二")}));
}

// Thousands of bookmarks: the menu stays on the screen, one column that
// scrolls, so that every item can be reached.
TEST_F(BookmarkMenuTest, AMenuOfThousandsStaysOnTheScreen)
{
    QByteArray lines;
    for (int k = 1; k <= 3000; ++k)
        lines += "\"しおり " + QByteArray::number(k) + "\" \"/p/" + QByteArray::number(k) + "/\" \"\" \"\" \"132\"\r\n";
    settings.write(QStringLiteral("BookMark.dat"), lines);
    restart();
    ASSERT_EQ(main->bookmarks->items().size(), 3000);
    QMenu* menu = main->menus.menu(QStringLiteral("BookMark"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    menu->popup(screen.topLeft() + QPoint(100, 30));   // under its title in the menu bar
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(screen.contains(menu->geometry()))
        << menu->geometry().x() << "," << menu->geometry().y() << " " << menu->width() << "x" << menu->height();
    const QRect first = menu->actionGeometry(main->bookmarks->items().first());
    const QRect last = menu->actionGeometry(main->bookmarks->items().last());
    EXPECT_EQ(first.left(), last.left());   // one column
    menu->hide();
}

// A folder, thumbnail folder or prefix holding a double quote could never be
// read back from the file: such a bookmark is refused, naming the field, and
// neither the file nor the menu changes.
TEST_F(BookmarkMenuTest, AFieldWithADoubleQuoteIsRefusedByName)
{
    const QString quoted = pictures.makeFolder(QStringLiteral("say \"hi\""));
    const struct {
        QString folder, thumbDir, prefix;
        const char* field;
    } cases[] = {
        {quoted, QString(), QString(), "フォルダ"},
        {pictures.path(), quoted, QString(), "ｻﾑﾈｲﾙのﾌｫﾙﾀﾞ"},
        {pictures.path(), QString(), QStringLiteral("p\""), "ﾌﾟﾚﾌｨｯｸｽ"},
    };
    const QByteArray before = settings.read(QStringLiteral("BookMark.dat"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        main->folder.CurrentDir = c.folder;
        main->folder.ThumbDir = c.thumbDir;
        main->folder.ThumbPrefix = c.prefix;
        dialogs.clear();
        dialogs.answer(Dialogs::Answer::Ok);
        main->bookmarks->AddBookMarkClick();
        ASSERT_EQ(dialogs.calls().size(), 1u);   // no title is asked for
        EXPECT_EQ(dialogs.calls()[0].kind, ScriptedDialogs::Kind::Message);
        EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QString::fromUtf8(c.field) + QStringLiteral("に \"")))
            << dialogs.calls()[0].text.toStdString();
        EXPECT_EQ(settings.read(QStringLiteral("BookMark.dat")), before);
        EXPECT_TRUE(main->bookmarks->items().isEmpty());
    }
}

} // namespace
