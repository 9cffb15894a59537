#include "app/CommandLine.h"
#include "bookmarks/BookMarkDlg.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

// The bookmark editor: rows from the file, the commands on the selected
// row, OK rewriting the file and Cancel leaving it alone.
namespace {

const QByteArray kThree = "\"一\" \"/a/\" \"\" \"\" \"100\"\r\n"
                          "\"二\" \"/b/\" \"/t/\" \"p_\" \"120\"\r\n"
                          "\"三\" \"/c/\" \"\" \"x\" \"abc\"\r\n";

class BookMarkDlgTest : public ::testing::Test {
protected:
    QString file() const { return folder.file(QStringLiteral("BookMark.dat")); }
    QStringList titles(const TBookMarkDlg& dlg) const
    {
        QStringList list;
        for (const Bookmark& b : dlg.rows())
            list << b.title;
        return list;
    }
    TempFolder folder;
    ScriptedDialogs dialogs;
};

TEST_F(BookMarkDlgTest, RowsFromTheFileUnderTheirHeaders)
{
    folder.write(QStringLiteral("BookMark.dat"), kThree + "\r\n\"四\" \"/d/\"\r\n");
    TBookMarkDlg dlg(file());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("しおり編集"));
    EXPECT_EQ(titles(dlg), QStringList({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
    EXPECT_EQ(dlg.GridBookMark->item(1, 2)->text(), QStringLiteral("/t/"));
    const char* headers[] = {"標題", "フォルダ", "ｻﾑﾈｲﾙのﾌｫﾙﾀﾞ", "ﾌﾟﾚﾌｨｯｸｽ", "画像ｻｲｽﾞ"};
    const int widths[] = {70, 110, 110, 60, 60};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(dlg.GridBookMark->horizontalHeaderItem(c)->text(), QString::fromUtf8(headers[c]));
        EXPECT_EQ(dlg.GridBookMark->columnWidth(c), widths[c]);
    }

    // No file: created empty, one empty row.
    QFile::remove(file());
    TBookMarkDlg empty(file());
    EXPECT_TRUE(QFile::exists(file()));
    ASSERT_EQ(empty.rows().size(), 1u);
    EXPECT_TRUE(empty.rows()[0].folder.isEmpty());
}

TEST_F(BookMarkDlgTest, DeletingKeepsTheOthersAndTheLastLeavesAnEmptyRow)
{
    folder.write(QStringLiteral("BookMark.dat"), kThree);
    TBookMarkDlg dlg(file());
    dialogs.answer(Dialogs::Answer::Cancel);
    dlg.BtnDel->click();
    EXPECT_EQ(dlg.rows().size(), 3u);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("しおり 一 を削除します。"));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("削除"));

    dialogs.answer(Dialogs::Answer::Ok);
    dlg.BtnDel->click();
    EXPECT_EQ(titles(dlg), QStringList({QStringLiteral("二"), QStringLiteral("三")}));
    EXPECT_EQ(dlg.rows()[0].thumbDir, QStringLiteral("/t/"));
    EXPECT_EQ(dlg.rows()[1].prefix, QStringLiteral("x"));

    dialogs.answer(Dialogs::Answer::Ok);
    dialogs.answer(Dialogs::Answer::Ok);
    dlg.BtnDel->click();
    dlg.BtnDel->click();
    ASSERT_EQ(dlg.rows().size(), 1u);
    EXPECT_TRUE(dlg.rows()[0].folder.isEmpty());
    // Commands on an empty row do nothing.
    dialogs.clear();
    for (QPushButton* button : {dlg.BtnDel, dlg.BtnTitle, dlg.BtnSize, dlg.BtnCopy})
        button->click();
    EXPECT_TRUE(dialogs.calls().empty());
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(folder.read(QStringLiteral("BookMark.dat")).isEmpty());
}

TEST_F(BookMarkDlgTest, TitlesSizesAndOrder)
{
    folder.write(QStringLiteral("BookMark.dat"), kThree);
    TBookMarkDlg dlg(file());
    dialogs.enterText(QStringLiteral("新しい"));
    dlg.BtnTitle->click();
    EXPECT_EQ(dlg.rows()[0].title, QStringLiteral("新しい"));
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("標題変更"));
    EXPECT_EQ(dialogs.calls()[0].initial, QStringLiteral("一"));

    dialogs.enterText(QStringLiteral("500"));
    dlg.BtnSize->click();
    EXPECT_EQ(dlg.rows()[0].size, QStringLiteral("500"));   // not limited here
    dialogs.enterText(QStringLiteral("abc"));
    dlg.BtnSize->click();
    EXPECT_EQ(dlg.rows()[0].size, QStringLiteral("500"));

    // Up on the first row and down on the last do nothing; swaps keep the selection's place.
    dlg.BtnUP->click();
    EXPECT_EQ(dlg.rows()[0].title, QStringLiteral("新しい"));
    dlg.BtnDown->click();
    EXPECT_EQ(titles(dlg), QStringList({QStringLiteral("二"), QStringLiteral("新しい"), QStringLiteral("三")}));
    EXPECT_EQ(dlg.selectedRow(), 0);
    dlg.selectRow(2);
    dlg.BtnDown->click();
    EXPECT_EQ(dlg.rows()[2].title, QStringLiteral("三"));

    // A size cell that is no integer: the conversion error, nothing changed.
    dialogs.clear();
    dialogs.answer(Dialogs::Answer::Ok);
    dlg.BtnSize->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("'abc' は整数ではありません.")});
    EXPECT_EQ(dlg.rows()[2].size, QStringLiteral("abc"));

    // A row dragged by its header cell moves as a whole.
    dlg.GridBookMark->verticalHeader()->moveSection(2, 0);
    EXPECT_EQ(titles(dlg), QStringList({QStringLiteral("三"), QStringLiteral("二"), QStringLiteral("新しい")}));

    dlg.OKBtn->click();
    EXPECT_EQ(folder.read(QStringLiteral("BookMark.dat")),
              QByteArray("\"三\" \"/c/\" \"\" \"x\" \"abc\"\r\n\"二\" \"/b/\" \"/t/\" \"p_\" \"120\"\r\n"
                         "\"新しい\" \"/a/\" \"\" \"\" \"500\"\r\n"));
}

TEST_F(BookMarkDlgTest, CancelLeavesTheFileByteForByte)
{
    const QByteArray before = kThree + "\r\nnotes after the list\r\n";
    folder.write(QStringLiteral("BookMark.dat"), before);
    TBookMarkDlg dlg(file());
    dialogs.answer(Dialogs::Answer::Ok);
    dlg.BtnDel->click();
    dlg.BtnDown->click();
    dlg.CancelBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(folder.read(QStringLiteral("BookMark.dat")), before);
}

// By keyboard alone: Tab goes from the list through every button and back,
// Shift+Tab the other way (the list's cells do not keep it).
TEST_F(BookMarkDlgTest, TabReachesEveryControl)
{
    folder.write(QStringLiteral("BookMark.dat"), kThree);
    TBookMarkDlg dlg(file());
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.GridBookMark->setFocus();
    const QStringList cycle{QStringLiteral("GridBookMark"), QStringLiteral("OKBtn"), QStringLiteral("CancelBtn"),
                            QStringLiteral("BtnTitle"), QStringLiteral("BtnDel"), QStringLiteral("BtnSize"),
                            QStringLiteral("BtnCopy"), QStringLiteral("BtnDown"), QStringLiteral("BtnUP"),
                            QStringLiteral("GridBookMark")};
    const auto walk = [&dlg](Qt::KeyboardModifiers modifiers) {
        QStringList visited{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
        for (int step = 0; step < 9; ++step) {
            QTest::keyClick(dlg.windowHandle(), Qt::Key_Tab, modifiers);
            visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        return visited;
    };
    EXPECT_EQ(walk(Qt::NoModifier).join(QLatin1Char(' ')).toStdString(), cycle.join(QLatin1Char(' ')).toStdString());
    QStringList back = cycle;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(walk(Qt::ShiftModifier).join(QLatin1Char(' ')).toStdString(), back.join(QLatin1Char(' ')).toStdString());
}

// An ordinary user whose BookMark.dat cannot be read (its mode changed to
// write-only while the program runs): the editor reports the error, and OK
// (Enter, the default button) refuses to write, so the file keeps every byte.
TEST_F(BookMarkDlgTest, AFileThatCouldNotBeReadIsNeverWritten)
{
    folder.write(QStringLiteral("BookMark.dat"), kThree);
    ASSERT_TRUE(giveToOrdinaryUser(folder.path()));
    ASSERT_TRUE(QFile::setPermissions(file(), QFile::WriteOwner));
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.active());
        dialogs.answer(Dialogs::Answer::Ok);   // the read error
        TBookMarkDlg dlg(file());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].icon, Dialogs::Icon::Error);

        dialogs.answer(Dialogs::Answer::Ok);   // OK refused
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_Return);
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        ASSERT_EQ(dialogs.messages().size(), 2u);
        EXPECT_TRUE(dialogs.messages()[1].text.contains(QStringLiteral("BookMark.dat")));
    }
    EXPECT_EQ(folder.read(QStringLiteral("BookMark.dat")), kThree);
}

// The copied command line, run by the shell, gives exactly the intended
// arguments, however odd the names; and the program reads them back with
// the size in place.
TEST_F(BookMarkDlgTest, TheCommandLineSurvivesTheShell)
{
    const QString program = folder.write(QStringLiteral("my 'prog'"),
                                         "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const Bookmark odd{QStringLiteral("t"), QStringLiteral("/a b/$(touch pwned)/it's \"q\"/`x`/"), QString(),
                       QStringLiteral("p;rm -rf x"), QStringLiteral("132")};
    const QString line = TBookMarkDlg::commandLineOf(program, odd);

    QProcess shell;
    shell.setWorkingDirectory(folder.path());
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
    ASSERT_TRUE(shell.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()),
              QStringLiteral("</a b/$(touch pwned)/it's \"q\"/`x`/>\n<>\n<p;rm -rf x>\n</132>\n"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("pwned"))));

    const CommandLineRequest request = interpretCommandLine(
        {QStringLiteral("/tmp/"), QString(), QString(), QStringLiteral("/132")}, QStringLiteral("/"));
    EXPECT_EQ(request.sizeText, QStringLiteral("132"));

    // The button puts it on the clipboard.
    folder.write(QStringLiteral("BookMark.dat"), kThree);
    TBookMarkDlg dlg(file());
    dlg.BtnCopy->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral(" '/a/' '' '' '/100'")));
}

} // namespace
