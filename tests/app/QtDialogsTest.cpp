#include "platform/QtDialogs.h"
#include "support/StringPrinting.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <map>

// The windows Qt draws for the program (the folder and file pickers and
// their buttons) speak Japanese, like the rest of the program, through Qt's
// own translation and the program's own texts, whatever the system's
// language (the tests run under C.UTF-8, and once more under de_DE.UTF-8);
// the folder picker offers a new folder only where asked.
namespace {

// A time the pictures' folders were last changed, and how the pickers write it.
const QDateTime kChanged(QDate(2026, 12, 18), QTime(9, 5));
const QString kChangedText = QStringLiteral("2026/12/18 9:05");

void setChanged(const QString& path)
{
    const timespec when{static_cast<time_t>(kChanged.toSecsSinceEpoch()), 0};
    const timespec times[] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

struct PickerLook {
    QString lookIn;
    QString fileType;
    QStringList buttons;
    bool newFolderShown = false;
    bool newFolderEnabled = false;
    // The access keys of the picker's buttons and labelled fields, in order.
    QString accessKeys;
    // The listed items by name: their size, type and date columns.
    std::map<QString, QStringList> rows;
};

// The access key of a caption: the character after a single "&".
QChar accessKey(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Runs `show` and reads the file dialog it opens, once it lists `expectedRows`
// items, then cancels it.
PickerLook lookOfPicker(const std::function<void()>& show, int expectedRows = 0)
{
    PickerLook look;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        look.lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
        look.fileType = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text();
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
            look.buttons << button->text();
        auto* create = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
        look.newFolderShown = create->isVisible();
        look.newFolderEnabled = create->isEnabled();
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible() && !accessKey(button->text()).isNull())
                look.accessKeys += accessKey(button->text());
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible() && label->buddy() && !accessKey(label->text()).isNull())
                look.accessKeys += accessKey(label->text());

        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        const auto rowCount = [list] { return list->model()->rowCount(list->rootIndex()); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowCount() >= expectedRows; }));
        QAbstractItemModel& model = *list->model();
        for (int row = 0; row < rowCount(); ++row) {
            QStringList columns;
            for (int column = 1; column < model.columnCount(list->rootIndex()); ++column)
                columns << model.index(row, column, list->rootIndex()).data().toString().trimmed();
            look.rows[model.index(row, 0, list->rootIndex()).data().toString()] = columns;
        }
        dialog->reject();
    });
    show();
    EXPECT_TRUE(seen);
    return look;
}

TEST(QtDialogsTest, FolderPickerSpeaksJapaneseAndOffersANewFolderOnlyWhenAsked)
{
    TempFolder start;
    setChanged(start.makeFolder(QStringLiteral("写真")));
    QtDialogs real;
    const struct {
        const char* name;
        Dialogs::NewFolders newFolders;
        bool offered;
    } cases[] = {{"refused", Dialogs::NewFolders::Refused, false}, {"offered", Dialogs::NewFolders::Offered, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QString> chosen = QStringLiteral("not asked");
        const PickerLook look = lookOfPicker(
            [&] { chosen = real.chooseFolder(nullptr, QStringLiteral("フォルダの参照"), start.path(), c.newFolders); }, 1);
        EXPECT_EQ(chosen, std::nullopt);
        EXPECT_EQ(look.lookIn, QStringLiteral("アドレス:"));
        EXPECT_EQ(look.fileType, QStringLiteral("ファイルの種類:"));
        EXPECT_EQ(look.buttons,
                  QStringList({QStringLiteral("選択(&C)"), QStringLiteral("キャンセル"), QStringLiteral("ﾍﾙﾌﾟ(&H)")}));
        EXPECT_EQ(look.newFolderShown, c.offered);
        EXPECT_EQ(look.newFolderEnabled, c.offered);
        // No two controls share an access key.
        EXPECT_FALSE(look.accessKeys.isEmpty());
        for (const QChar key : look.accessKeys)
            EXPECT_EQ(look.accessKeys.count(key), 1) << "access key " << QString(key).toStdString() << " in "
                                                     << look.accessKeys.toStdString();
        // A folder's type and date, the Japanese way.
        ASSERT_EQ(look.rows.count(QStringLiteral("写真")), 1u);
        EXPECT_EQ(look.rows.at(QStringLiteral("写真")),
                  QStringList({QString(), QStringLiteral("フォルダ"), kChangedText}));
    }
}

// A folder typed into the picker that does not exist yet: where new folders
// are offered, a question, and the folder (with the folders above it) made
// on yes; on no the picker stays open and nothing is made.  The open-folder
// picker, which offers none, makes nothing.
TEST(QtDialogsTest, ATypedNewFolderIsMadeAfterAsking)
{
    const struct {
        const char* name;
        Dialogs::NewFolders newFolders;
        bool yes;
        bool asked;
        bool made;
    } cases[] = {
        {"offered, yes", Dialogs::NewFolders::Offered, true, true, true},
        {"offered, no", Dialogs::NewFolders::Offered, false, true, false},
        {"refused", Dialogs::NewFolders::Refused, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder start;
        QtDialogs real;
        const QString wanted = start.path() + QStringLiteral("新しい/写真");
        QString question;
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("新しい/写真"));
            // The question comes up in a loop of its own.
            if (c.asked) {
                QTimer::singleShot(0, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    ASSERT_NE(box, nullptr);
                    question = box->text();
                    box->button(c.yes ? QMessageBox::Yes : QMessageBox::No)->click();
                });
            }
            picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
            stillOpen = picker->isVisible();
            if (stillOpen)
                picker->reject();
        });
        const std::optional<QString> chosen =
            real.chooseFolder(nullptr, QStringLiteral("ｺﾋﾟｰ先ﾌｫﾙﾀﾞの選択"), start.path(), c.newFolders);
        EXPECT_EQ(QFileInfo(wanted).isDir(), c.made);
        EXPECT_EQ(stillOpen, !c.made);
        if (c.made)
            EXPECT_EQ(chosen, wanted + QStringLiteral("/"));
        else
            EXPECT_EQ(chosen, std::nullopt);
        if (c.asked)
            EXPECT_EQ(question, QStringLiteral("フォルダ") + wanted + QStringLiteral("は存在しません。\n作成しますか。"));
        EXPECT_FALSE(QFileInfo::exists(start.path() + QStringLiteral("新しい")) && !c.made);
    }
}

// A name typed into the folder picker is the folder chosen, as typed: double
// quotes and blanks are part of the name (not marks around several names),
// and a name that is not a full path is taken in the folder shown.  The
// folder shown holds "hi", which a misreading of the quotes would choose.
TEST(QtDialogsTest, ATypedNameIsTakenAsTyped)
{
    const struct {
        const char* name;
        Dialogs::NewFolders newFolders;
        const char* typed;         // "<start>" stands for the test's folder
        const char* existing;      // made in the folder shown beforehand, or null
        bool asked;                // whether the picker asks to make it (and is told yes)
        const char* chosen;        // below the test's folder
    } cases[] = {
        {"new, full path", Dialogs::NewFolders::Offered, "<start>work/say \"hi\"", nullptr, true, "work/say \"hi\"/"},
        {"new, in the folder shown", Dialogs::NewFolders::Offered, "say \"hi\"", nullptr, true, "shown/say \"hi\"/"},
        {"existing, picker offering new folders", Dialogs::NewFolders::Offered, "say \"hi\"", "say \"hi\"", false,
         "shown/say \"hi\"/"},
        {"existing, picker making none", Dialogs::NewFolders::Refused, "\"hi\" there", "\"hi\" there", false,
         "shown/\"hi\" there/"},
        {"quotes around a whole name", Dialogs::NewFolders::Offered, "\"new\"", nullptr, true, "shown/\"new\"/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder start;
        const QString shown = start.makeFolder(QStringLiteral("shown"));
        start.makeFolder(QStringLiteral("shown/hi"));
        if (c.existing)
            start.makeFolder(QStringLiteral("shown/") + QString::fromUtf8(c.existing));
        QString typed = QString::fromUtf8(c.typed);
        typed.replace(QStringLiteral("<start>"), start.path());
        QtDialogs real;
        QString question;
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            // Typed as a person types it: into the name field, which has the
            // focus, over the name the picker put there.
            picker->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
            auto* name = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, typed);
            ASSERT_EQ(name->text(), typed);
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    question = box->text();
                    box->button(QMessageBox::Yes)->click();
                }
            });
            picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
            if (picker->isVisible())
                picker->reject();
        });
        const std::optional<QString> chosen = real.chooseFolder(nullptr, QStringLiteral("フォルダの参照"), shown, c.newFolders);
        const QString expected = start.path() + QString::fromUtf8(c.chosen);
        EXPECT_EQ(chosen, expected);
        EXPECT_TRUE(QFileInfo(expected).isDir());
        if (c.asked)
            EXPECT_EQ(question, QStringLiteral("フォルダ") + QDir::cleanPath(expected)
                                    + QStringLiteral("は存在しません。\n作成しますか。"));
        else
            EXPECT_TRUE(question.isEmpty()) << question.toStdString();
    }
}

// A typed name of a file is no folder to choose or make: the picker says so,
// in Qt's words, and stays open.
TEST(QtDialogsTest, ATypedFileNameIsNoFolder)
{
    TempFolder start;
    start.write(QStringLiteral("notes \"1\".txt"), "text");
    QtDialogs real;
    QString told;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("notes \"1\".txt"));
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            told = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
        stillOpen = picker->isVisible();
        picker->reject();
    });
    EXPECT_EQ(real.chooseFolder(nullptr, QStringLiteral("フォルダの参照"), start.path(), Dialogs::NewFolders::Offered),
              std::nullopt);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(told, start.path() + QStringLiteral("notes \"1\".txt\nディレクトリが見つかりません。\n"
                                                  "正しいディレクトリ名が入力されているかを確認してください。"));
}

TEST(QtDialogsTest, FilePickersSpeakJapanese)
{
    TempFolder start;
    QtDialogs real;
    setChanged(start.write(QStringLiteral("a.jpg"), QByteArray(1536, 'x')));
    setChanged(start.makeFolder(QStringLiteral("写真")));
    const PickerLook open = lookOfPicker(
        [&] {
            real.openFile(nullptr, QStringLiteral("送り先アプリケーション"), start.path(), QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ(*)"));
        },
        2);
    EXPECT_EQ(open.lookIn, QStringLiteral("アドレス:"));
    EXPECT_EQ(open.buttons, QStringList({QStringLiteral("開く(&O)"), QStringLiteral("キャンセル")}));
    // Sizes with a full stop, types and dates the Japanese way.
    ASSERT_EQ(open.rows.count(QStringLiteral("a.jpg")), 1u);
    EXPECT_EQ(open.rows.at(QStringLiteral("a.jpg")),
              QStringList({QStringLiteral("1.50 KiB"), QStringLiteral("JPEG 画像"), kChangedText}));
    ASSERT_EQ(open.rows.count(QStringLiteral("写真")), 1u);
    EXPECT_EQ(open.rows.at(QStringLiteral("写真")), QStringList({QString(), QStringLiteral("フォルダ"), kChangedText}));
    const PickerLook save = lookOfPicker([&] {
        real.saveFile(nullptr, QStringLiteral("名前を付けて保存"), start.path() + QStringLiteral("a.jpg"),
                      QStringLiteral("JPEG (*.jpg)"));
    });
    EXPECT_EQ(save.buttons, QStringList({QStringLiteral("保存(&S)"), QStringLiteral("キャンセル")}));
}

// Runs `show` and notes the width of the box it opens and the room its
// caption needs in a title bar: the caption in a bold face of the box's
// font, and 100 pixels for the title bar's icon and its three buttons.
struct BoxWidth {
    int width = 0;
    int needed = 0;
};

BoxWidth widthOfBox(const std::function<void()>& show)
{
    BoxWidth measured;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QFont bold = box->font();
        bold.setBold(true);
        measured.width = box->width();
        measured.needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100;
        box->close();
    });
    show();
    return measured;
}

TEST(QtDialogsTest, EveryBoxIsWideEnoughForItsCaption)
{
    QtDialogs real;
    Dialogs::Message small;
    small.caption = QStringLiteral("Zelvora");
    small.text = QStringLiteral("済");
    const BoxWidth message = widthOfBox([&] { real.message(small); });
    EXPECT_GE(message.width, message.needed);

    const BoxWidth input = widthOfBox([&] {
        real.input(nullptr, QStringLiteral("選択中のしおりの画像ｻｲｽﾞ変更"), QStringLiteral("画像サイズを32～200の値で指定します。"),
                   QStringLiteral("132"));
    });
    EXPECT_GE(input.width, input.needed);
}

} // namespace
