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
#include "slideshow/SlideDlg.h"
#include "support/MainWindowTest.h"
#include "viewer/View.h"
#include "viewer/ViewerCommands.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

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

} // namespace
