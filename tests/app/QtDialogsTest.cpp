#include "platform/QtDialogs.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

// The windows Qt draws for the program (the folder and file pickers and
// their buttons) speak Japanese, like the rest of the program, through Qt's
// own translation; the folder picker offers a new folder only where asked.
namespace {

struct PickerLook {
    QString lookIn;
    QString fileType;
    QStringList buttons;
    bool newFolderShown = false;
    bool newFolderEnabled = false;
};

// Runs `show` and reads the file dialog it opens, then cancels it.
PickerLook lookOfPicker(const std::function<void()>& show)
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
        dialog->reject();
    });
    show();
    EXPECT_TRUE(seen);
    return look;
}

TEST(QtDialogsTest, FolderPickerSpeaksJapaneseAndOffersANewFolderOnlyWhenAsked)
{
    TempFolder start;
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
            [&] { chosen = real.chooseFolder(nullptr, QStringLiteral("フォルダの参照"), start.path(), c.newFolders); });
        EXPECT_EQ(chosen, std::nullopt);
        EXPECT_EQ(look.lookIn, QStringLiteral("アドレス:"));
        EXPECT_EQ(look.fileType, QStringLiteral("ファイルの種類:"));
        EXPECT_EQ(look.buttons, QStringList({QStringLiteral("選択(&C)"), QStringLiteral("キャンセル")}));
        EXPECT_EQ(look.newFolderShown, c.offered);
        EXPECT_EQ(look.newFolderEnabled, c.offered);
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

TEST(QtDialogsTest, FilePickersSpeakJapanese)
{
    TempFolder start;
    QtDialogs real;
    const PickerLook open = lookOfPicker([&] {
        real.openFile(nullptr, QStringLiteral("送り先アプリケーション"), start.path(), QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ(*)"));
    });
    EXPECT_EQ(open.lookIn, QStringLiteral("アドレス:"));
    EXPECT_EQ(open.buttons, QStringList({QStringLiteral("開く(&O)"), QStringLiteral("キャンセル")}));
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
