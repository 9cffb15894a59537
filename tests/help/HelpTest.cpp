#include "about/AboutBox.h"
#include "bookmarks/BookMarkDlg.h"
#include "browser/Costom.h"
#include "browser/OpenDlg.h"
#include "controls/JpegDlg.h"
#include "copy/AllSaveDlg.h"
#include "copy/IndexPageState.h"
#include "copy/MakeIndexDlg.h"
#include "dirtree/DirTreeWindows.h"
#include "help/HelpPages.h"
#include "help/HelpWindow.h"
#include "imaging/JpegEncoder.h"
#include "platform/Profile.h"
#include "platform/QtDialogs.h"
#include "slideshow/SlideDlg.h"
#include "support/MainWindowTest.h"
#include "viewer/View.h"
#include "viewer/ViewerCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <set>

// The help: every help context number the program's windows carry leads to
// a page, F1 opens the page of what has the focus, and the search finds
// pages by their words.
namespace {

class HelpTest : public MainWindowTest {
protected:
    // The help context numbers of a window, its controls and its actions.
    static void collect(const QObject& root, std::set<int>& numbers)
    {
        const auto take = [&numbers](const QObject* object) {
            const int context = object->property("helpContext").toInt();
            if (context > 0)
                numbers.insert(context);
        };
        take(&root);
        for (const QObject* child : root.findChildren<QObject*>())
            take(child);
    }
};

TEST_F(HelpTest, EveryHelpContextOfTheProgramHasAPage)
{
    QImage image(20, 10, QImage::Format_RGB888);
    image.fill(Qt::red);
    writeJpeg(pictures.file(QStringLiteral("a.jpg")), image, 80, false);
    main->folder.CurrentDir = pictures.path();
    main->DisplayImage(1);

    const Profile profile(iniPath());
    IndexPageState page;
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(std::make_unique<TOpnDlg>(main->folder, main->look, profile));
    windows.emplace_back(std::make_unique<TCustomize>(main->look, profile));
    windows.emplace_back(std::make_unique<TAllSaveDlg>(main->folder, main->build, profile));
    windows.emplace_back(std::make_unique<TMakeIndexDlg>(main->folder, page, main->build, profile));
    windows.emplace_back(std::make_unique<TJpegSaveDlg>(profile));
    windows.emplace_back(std::make_unique<TSlideDlg>(*main->viewerCommands, profile));
    windows.emplace_back(std::make_unique<TBookMarkDlg>(settings.file(QStringLiteral("BookMark.dat"))));
    windows.emplace_back(std::make_unique<TAboutBox>());

    std::set<int> numbers;
    collect(*main, numbers);
    collect(fileList, numbers);
    for (const auto& window : windows)
        collect(*window, numbers);
    collect(*main->dirTrees->DirTreeClick(), numbers);
    main->viewerCommands->ShowView(1);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<TViewer*>(window))
            collect(*viewer, numbers);

    EXPECT_GT(numbers.size(), 80u);   // menus, windows and dialogs all took part
    for (const int number : numbers)
        EXPECT_NE(helpPage(number), nullptr) << "no help page for context " << number;
}

TEST_F(HelpTest, F1OpensThePageOfTheFocusedControl)
{
    TAllSaveDlg batch(main->folder, main->build, Profile(iniPath()));
    batch.show();
    batch.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&batch));
    batch.DirTo->setFocus();
    QTest::keyClick(batch.DirTo, Qt::Key_F1);
    ASSERT_TRUE(main->help && main->help->isVisible());
    EXPECT_EQ(main->help->shownContext(), 601);
    EXPECT_TRUE(main->help->Page->toPlainText().contains(QStringLiteral("ｺﾋﾟｰ先ﾌｫﾙﾀﾞ")));
    main->help->close();
}

TEST_F(HelpTest, ContentsAndSearch)
{
    item("Contents1")->trigger();
    EXPECT_TRUE(main->help->isVisible());
    EXPECT_EQ(main->help->shownContext(), 0);
    item("SearchforHelpOn1")->trigger();
    EXPECT_TRUE(main->help->Search->hasFocus() || QApplication::focusWidget() == nullptr);

    QList<int> found;
    for (const HelpPage* page : searchHelp(QStringLiteral("壁紙")))
        found << page->context;
    EXPECT_TRUE(found.contains(59));
    EXPECT_TRUE(found.contains(500));
    EXPECT_TRUE(searchHelp(QStringLiteral("   ")).isEmpty());
    main->help->close();
}

// Runs `meanwhile` while the real folder picker is up, as the batch copy
// dialog's browse button opens it, and closes the picker afterwards.
void whilePickerUp(QWidget& owner, const std::function<void(QFileDialog&)>& meanwhile)
{
    QtDialogs real;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        meanwhile(*picker);
        picker->reject();
    });
    real.chooseFolder(&owner, QStringLiteral("ｺﾋﾟｰ先ﾌｫﾙﾀﾞの選択"), QDir::tempPath(), Dialogs::NewFolders::Offered);
}

// The folder picker has its own help page: its help button and F1 in it
// open the page "フォルダの選択", not the page of the dialog that opened it.
TEST_F(HelpTest, TheFolderPickerHasItsOwnHelp)
{
    TAllSaveDlg batch(main->folder, main->build, Profile(iniPath()));
    batch.show();
    whilePickerUp(batch, [&](QFileDialog& picker) {
        picker.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
        QTest::keyClick(picker.windowHandle(), Qt::Key_F1);
        ASSERT_TRUE(main->help && main->help->isVisible());
        EXPECT_EQ(main->help->shownContext(), 300);

        main->help->showContext(0);
        QPushButton* help = picker.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
        ASSERT_NE(help, nullptr);
        help->click();
        EXPECT_EQ(main->help->shownContext(), 300);
        EXPECT_TRUE(main->help->Page->toPlainText().contains(QStringLiteral("フォルダの選択")));
        EXPECT_TRUE(picker.isVisible());   // the help button leaves the picker open
    });
    main->help->close();
}

// Every help command (the menu's, F1, the title bar's help button and the
// folder picker's) brings a minimised help window back, restored and at the
// page it asks for.
TEST_F(HelpTest, EveryHelpCommandRestoresAMinimisedHelpWindow)
{
    TAllSaveDlg batch(main->folder, main->build, Profile(iniPath()));
    const struct {
        const char* name;
        std::function<void()> command;
        int context;
    } cases[] = {
        {"目次", [&] { item("Contents1")->trigger(); }, 0},
        {"ﾄﾋﾟｯｸの検索", [&] { item("SearchforHelpOn1")->trigger(); }, 0},
        {"F1",
         [&] {
             batch.show();
             batch.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&batch));
             batch.DirTo->setFocus();
             QTest::keyClick(batch.DirTo, Qt::Key_F1);
             batch.hide();
         },
         601},
        {"the title bar's help button, then a control",
         [&] {
             batch.show();
             QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(2, 2), batch.DirTo->mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(batch.DirTo, &whatsThis);
             batch.hide();
         },
         601},
        {"the folder picker's help button",
         [&] {
             whilePickerUp(*main, [](QFileDialog& picker) {
                 QPushButton* help = picker.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
                 ASSERT_NE(help, nullptr);
                 help->click();
             });
         },
         300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->helpWindow().showContext(504);
        main->help->showMinimized();
        ASSERT_TRUE(main->help->isMinimized());
        c.command();
        EXPECT_TRUE(main->help->isVisible());
        EXPECT_FALSE(main->help->isMinimized());
        EXPECT_EQ(main->help->shownContext(), c.context);
    }
    main->help->close();
}

// The page of `context` in the help window's contents.
QTreeWidgetItem* contentsItem(const HelpWindow& help, int context)
{
    for (QTreeWidgetItemIterator item(help.Contents); *item; ++item)
        if ((*item)->data(0, Qt::UserRole).toInt() == context && (*item)->childCount() == 0)
            return *item;
    return nullptr;
}

// A click at `point` of `widget` and keys typed into the help window, both
// the way the window system delivers them: through the window, which a
// modal dialog that blocks it does not let them reach.
void clickThroughTheWindow(QWidget& widget, QPoint point)
{
    QWidget* top = widget.window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget.mapTo(top, point));
}

void typeThroughTheWindow(QWidget& window, const char* text)
{
    for (; *text; ++text)
        QTest::keyClick(window.windowHandle(), *text);
}

void chooseInContents(HelpWindow& help, int context)
{
    QTreeWidgetItem* page = contentsItem(help, context);
    ASSERT_NE(page, nullptr);
    help.Contents->scrollToItem(page);
    clickThroughTheWindow(*help.Contents->viewport(), help.Contents->visualItemRect(page).center());
}

// Runs `meanwhile` while `dialog` is up, modal to the whole program as the
// program's dialogs are, and closes it afterwards.
void whileUp(QDialog& dialog, const std::function<void()>& meanwhile)
{
    QTimer::singleShot(0, &dialog, [&] {
        meanwhile();
        dialog.reject();
    });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

// F1 in a dialog opens the help, and the help takes clicks and typing while
// the dialog is up (a help window open before takes them too); it stays
// when the dialog closes.
TEST_F(HelpTest, TheHelpWorksWhileADialogIsUp)
{
    TBookMarkDlg editor(settings.file(QStringLiteral("BookMark.dat")), main.get());
    whileUp(editor, [&] {
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.BtnDel->setFocus();
        QTest::keyClick(editor.windowHandle(), Qt::Key_F1);
        ASSERT_TRUE(main->help && main->help->isVisible());
        EXPECT_EQ(main->help->shownContext(), 253);

        chooseInContents(*main->help, 257);
        EXPECT_EQ(main->help->shownContext(), 257);

        clickThroughTheWindow(*main->help->Search, main->help->Search->rect().center());
        typeThroughTheWindow(*main->help, "JPEG");
        EXPECT_EQ(main->help->Search->text(), QStringLiteral("JPEG"));
        EXPECT_NE(contentsItem(*main->help, 800), nullptr);
        EXPECT_EQ(contentsItem(*main->help, 253), nullptr);   // the search leaves it out
    });
    EXPECT_TRUE(main->help->isVisible());

    // Open before the dialog, and usable over it.
    main->help->Search->clear();
    TAboutBox about(main.get());
    whileUp(about, [&] {
        chooseInContents(*main->help, 59);
        EXPECT_EQ(main->help->shownContext(), 59);
    });
    EXPECT_TRUE(main->help->isVisible());
    main->help->close();
}

} // namespace
