#include "dirtree/DirTreeWindows.h"
#include "dirtree/FilePane.h"
#include "dirtree/FolderOutline.h"
#include "imaging/JpegEncoder.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "platform/Volumes.h"
#include "support/FakeFrames.h"
#include "support/FaultInjection.h"
#include "support/KeyboardSteps.h"
#include "support/StringPrinting.h"
#include "support/MainWindowTest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTreeWidgetItem>

#include <chrono>

// The directory tree windows: their numbers, window 1's settings, the
// linked display and its protocol with a build, copying by drag and drop,
// and deleting from the file pane.
namespace {

class DirTreeTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QDir(dataHome.path()).absolutePath().toUtf8());
        setScreenSizeForTesting(QSize(1024, 768));
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        for (TDirForm* window : trees().windows())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        setScreenSizeForTesting(QSize());
        qputenv("XDG_DATA_HOME", savedDataHome);
    }

    DirTreeWindows& trees() { return *main->dirTrees; }
    TDirForm* open() { return trees().DirTreeClick(); }
    static void closeAndSettle(TDirForm* window)
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void picture(const TempFolder& folder, const QString& name) const
    {
        QImage image(16, 12, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        writeJpeg(folder.file(name), image, 80, false);
    }
    static QString noSlash(const QString& folder) { return folder.chopped(1); }

    QByteArray savedDataHome;
    TempFolder dataHome;
};

// Window 1's placement, with frames as a window manager gives them.
class DirTreePlacementTest : public DirTreeTest {
protected:
    void SetUp() override
    {
        frames.frameEveryWindow(kFrame);
        DirTreeTest::SetUp();
    }
    static constexpr QMargins kFrame{1, 20, 1, 5};
    // The window's outer rectangle, with the frame the test gives it.
    static QRect outer(const QWidget& window) { return window.geometry().marginsAdded(kFrame); }
    FakeFrames frames;
};

TEST_F(DirTreeTest, WindowsAreNumberedOneMoreThanTheHighestOpen)
{
    TDirForm* first = open();
    TDirForm* second = open();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("ﾃﾞｨﾚｸﾄﾘﾂﾘｰ1"));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("ﾃﾞｨﾚｸﾄﾘﾂﾘｰ2"));
    closeAndSettle(first);
    TDirForm* third = open();
    EXPECT_EQ(third->TreeNumber, 3);
    closeAndSettle(second);
    closeAndSettle(third);
    EXPECT_TRUE(trees().windows().isEmpty());
    EXPECT_EQ(open()->TreeNumber, 1);
}

TEST_F(DirTreePlacementTest, WindowOneAloneKeepsItsPlaceAndOptions)
{
    settings.write(QStringLiteral("Pixvoran.ini"),
                   "[DirWindow]\r\nLeft=2000\r\nTop=50\r\nLink=1\r\nFileVisible=0\r\n");
    const QByteArray stored = settings.read(QStringLiteral("Pixvoran.ini"));
    const QString shown = main->folder.CurrentDir;

    TDirForm* first = open();
    EXPECT_TRUE(first->CheckLink->isChecked());
    EXPECT_EQ(main->folder.CurrentDir, shown);   // the link acts from the next choice on
    EXPECT_FALSE(first->FileList1->isVisible());
    // Width and Height are kept without the frame (as for every window of
    // the program): the default 259 wide with its frame of 2 ends at the
    // screen's right edge.
    EXPECT_EQ(outer(*first).topLeft(), QPoint(1024 - 259 - 2, 50));

    TDirForm* second = open();
    EXPECT_FALSE(second->CheckLink->isChecked());
    EXPECT_TRUE(second->FileList1->isVisible());
    EXPECT_EQ(second->geometry(), QRect(QPoint(1, 132 + 20), QSize(259, 480)));   // at the design place
    second->CheckLink->setChecked(true);
    closeAndSettle(second);
    EXPECT_EQ(settings.read(QStringLiteral("Pixvoran.ini")), stored);   // window 2 wrote nothing

    // Shown with the stored (default) width, the panel fills the window; the
    // button puts the pane beside it, widening the window by the pane's
    // design width (259 - 154).
    const int panel = first->width();
    first->SpeedButton1Click();
    EXPECT_TRUE(first->FileList1->isVisible());
    EXPECT_EQ(first->width(), panel + 105);
    first->CheckLink->setChecked(false);
    EXPECT_TRUE(trees().closeNumberOne());
    const Profile profile(iniPath());
    EXPECT_EQ(profile.readInt(QStringLiteral("DirWindow"), QStringLiteral("Link"), -1), 0);
    EXPECT_EQ(profile.readInt(QStringLiteral("DirWindow"), QStringLiteral("FileVisible"), -1), 1);
    EXPECT_EQ(profile.readInt(QStringLiteral("DirWindow"), QStringLiteral("Height"), -1), 480);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(trees().closeNumberOne());
}

TEST_F(DirTreeTest, UnlinkedChoicesChangeOnlyTheFilePane)
{
    TempFolder other;
    other.write(QStringLiteral("note.txt"), "x");
    other.makeFolder(QStringLiteral("sub"));
    // A file the program is writing there (or a killed run left) is none of
    // the user's files.
    other.write(QStringLiteral(".zelvora-partial-kvAxTE"), "half a copy");
    TDirForm* tree = open();
    const QString shown = main->folder.CurrentDir;
    ASSERT_TRUE(tree->DirectoryOutline1->chooseFolder(other.path()));
    EXPECT_EQ(tree->DirectoryOutline1->currentFolder(), noSlash(other.path()));
    EXPECT_EQ(tree->FileList1->count(), 1);
    EXPECT_EQ(tree->FileList1->item(0)->text(), QStringLiteral("note.txt"));
    EXPECT_EQ(main->folder.CurrentDir, shown);
    // A new window starts on the volume of the folder chosen last.
    EXPECT_EQ(open()->DirectoryOutline1->root(), volumeRootOf(other.path(), volumeRoots()));
}

// With the link on, a choice during a build stops it without its message;
// the folder chosen last is built at the first tick after the build ended.
TEST_F(DirTreeTest, ALinkedChoiceDuringABuildWaitsForItToStop)
{
    TempFolder first;
    TempFolder second;
    picture(first, QStringLiteral("a.jpg"));
    picture(second, QStringLiteral("b.jpg"));
    picture(second, QStringLiteral("c.jpg"));
    TDirForm* tree = open();
    tree->CheckLink->setChecked(true);

    main->build.Busy = true;   // a build is running
    main->build.BreakRequested = false;
    tree->DirectoryOutline1->chooseFolder(first.path());
    tree->DirectoryOutline1->chooseFolder(second.path());
    EXPECT_TRUE(main->build.BreakRequested);
    EXPECT_TRUE(main->build.SilentBreak);
    EXPECT_EQ(main->folder.CurrentDir, second.path());
    EXPECT_TRUE(main->folder.ThumbDir.isEmpty());
    EXPECT_TRUE(tree->Timer1->isActive());
    EXPECT_EQ(tree->Timer1->interval(), 1000);
    EXPECT_EQ(main->shown.count(), 0);   // nothing built meanwhile

    tree->Timer1Timer();                 // still busy: nothing
    EXPECT_TRUE(tree->Timer1->isActive());
    main->build.Busy = false;            // the build has stopped
    tree->Timer1Timer();
    EXPECT_FALSE(tree->Timer1->isActive());
    EXPECT_EQ(shownNames(), QStringList({QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    EXPECT_FALSE(main->build.SilentBreak);
    EXPECT_TRUE(dialogs.calls().empty());

    // No build running: the chosen folder is shown at once.
    tree->DirectoryOutline1->chooseFolder(first.path());
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("a.jpg")});
}

// The outline's child of the chosen folder named `name`, the folder opened.
QTreeWidgetItem* chosenChild(const TDirForm& tree, const QString& name)
{
    QTreeWidgetItem* chosen = tree.DirectoryOutline1->currentItem();
    if (chosen)
        chosen->setExpanded(true);
    for (int i = 0; chosen && i < chosen->childCount(); ++i)
        if (chosen->child(i)->text(0) == name)
            return chosen->child(i);
    return nullptr;
}

// Where a click on the item's name lands.
QPoint onName(const TDirForm& tree, const QTreeWidgetItem* item)
{
    const QRect place = tree.DirectoryOutline1->visualItemRect(item);
    return QPoint(place.left() + 4, place.center().y());
}

QString highlighted(const TDirForm& tree)
{
    const QList<QTreeWidgetItem*> selected = tree.DirectoryOutline1->selectedItems();
    return selected.size() == 1 ? FolderOutline::pathOf(selected.front()) : QStringLiteral("(%1 highlighted)").arg(selected.size());
}

// With the link on, a folder clicked while the folder clicked before is being
// built (the build lets the click through between two pictures): the build
// stops, and the highlight, the file pane and the main window all end on the
// folder clicked last.
TEST_F(DirTreeTest, AFolderClickedDuringALinkedBuildIsTheOneHighlightedAndShown)
{
    TempFolder parent;
    parent.makeFolder(QStringLiteral("first"));
    parent.makeFolder(QStringLiteral("second"));
    for (int i = 0; i < 6; ++i)
        picture(parent, QStringLiteral("first/a%1.jpg").arg(i));
    picture(parent, QStringLiteral("second/b.jpg"));
    main->build.progressInterval = std::chrono::nanoseconds(0);   // events let through after every picture
    TDirForm* tree = open();
    ASSERT_TRUE(tree->DirectoryOutline1->chooseFolder(parent.path()));
    tree->CheckLink->setChecked(true);
    QTreeWidgetItem* first = chosenChild(*tree, QStringLiteral("first"));
    QTreeWidgetItem* second = chosenChild(*tree, QStringLiteral("second"));
    ASSERT_TRUE(first && second);
    tree->DirectoryOutline1->scrollToItem(second);
    QWidget* surface = tree->DirectoryOutline1->viewport();
    const QPoint onFirst = onName(*tree, first);
    const QPoint onSecond = onName(*tree, second);
    ASSERT_TRUE(surface->rect().contains(onFirst) && surface->rect().contains(onSecond));

    // The second click comes as soon as the first folder's build runs.
    bool clickedSecond = false;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (main->build.Busy && !clickedSecond) {
            clickedSecond = true;
            QTest::mouseClick(surface, Qt::LeftButton, {}, onSecond);
        }
    });
    during.start();
    QTest::mouseClick(surface, Qt::LeftButton, {}, onFirst);
    const QString secondPath = parent.path() + QStringLiteral("second");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->build.Busy && !tree->Timer1->isActive() && clickedSecond; }, 5000));
    during.stop();

    EXPECT_EQ(highlighted(*tree), secondPath);
    EXPECT_EQ(tree->DirectoryOutline1->currentFolder(), secondPath);
    EXPECT_EQ(tree->FileList1->folder(), secondPath);
    EXPECT_EQ(main->folder.CurrentDir, secondPath + QLatin1Char('/'));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("b.jpg")});
    EXPECT_TRUE(dialogs.calls().empty());   // stopped without its message
}

// A chosen folder that has gone, linked or not: the box says so, the choice
// goes back to the folder chosen before, the folder leaves the outline, and
// the file pane and the main window stay as they were.
TEST_F(DirTreeTest, AVanishedFolderChosenIsReportedAndChangesNothing)
{
    TempFolder parent;
    parent.makeFolder(QStringLiteral("gone"));
    picture(parent, QStringLiteral("kept.jpg"));
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "not linked");
        dialogs.clear();
        TDirForm* tree = open();
        tree->DirectoryOutline1->chooseFolder(parent.path());
        main->folder.CurrentDir = parent.path();
        main->DisplayImage(1);
        ASSERT_EQ(shownNames(), QStringList{QStringLiteral("kept.jpg")});
        const QString caption = main->windowTitle();
        tree->CheckLink->setChecked(linked);
        QTreeWidgetItem* gone = chosenChild(*tree, QStringLiteral("gone"));
        ASSERT_TRUE(gone);
        tree->DirectoryOutline1->scrollToItem(gone);
        ASSERT_TRUE(QDir(parent.path()).rmdir(QStringLiteral("gone")));

        dialogs.answer(Dialogs::Answer::Ok);
        const QPoint onGone = onName(*tree, gone);
        QTest::mouseClick(tree->DirectoryOutline1->viewport(), Qt::LeftButton, {}, onGone);
        QCoreApplication::processEvents();

        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages().front().icon, Dialogs::Icon::Error);
        EXPECT_EQ(dialogs.messages().front().text, parent.path() + QStringLiteral("gone を読むことができません。"));
        EXPECT_EQ(highlighted(*tree), noSlash(parent.path()));
        EXPECT_EQ(tree->DirectoryOutline1->currentFolder(), noSlash(parent.path()));
        EXPECT_EQ(chosenChild(*tree, QStringLiteral("gone")), nullptr);
        EXPECT_EQ(tree->FileList1->folder(), noSlash(parent.path()));
        EXPECT_EQ(tree->FileList1->count(), 1);
        EXPECT_EQ(main->folder.CurrentDir, parent.path());
        EXPECT_EQ(shownNames(), QStringList{QStringLiteral("kept.jpg")});
        EXPECT_EQ(main->windowTitle(), caption);
        closeAndSettle(tree);
        parent.makeFolder(QStringLiteral("gone"));
    }
}

// A folder the user may not read, chosen (as an ordinary user, in a child
// process): the box; it stays chosen, empty in the file pane, so that the
// arrow keys go on past it.
using DirTreeDeathTest = DirTreeTest;

TEST_F(DirTreeDeathTest, AFolderWithoutReadPermissionChosenIsReported)
{
    TempFolder parent;
    const QString locked = parent.makeFolder(QStringLiteral("locked"));
    parent.write(QStringLiteral("locked/inside.txt"), "x");
    parent.write(QStringLiteral("open/note.txt"), "x");
    ASSERT_TRUE(QFile::setPermissions(parent.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther | QFile::ExeGroup
                                                         | QFile::ReadGroup));
    ASSERT_TRUE(QFile::setPermissions(parent.file(QStringLiteral("open")), QFile::ReadOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(parent.file(QStringLiteral("open/note.txt")),
                                      QFile::ReadOwner | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::WriteOwner));
    TDirForm* tree = open();
    tree->DirectoryOutline1->chooseFolder(parent.path());
    QTreeWidgetItem* item = chosenChild(*tree, QStringLiteral("locked"));
    ASSERT_TRUE(item);
    tree->DirectoryOutline1->scrollToItem(item);
    const QPoint onLocked = onName(*tree, item);
    const auto chooseIt = [&] {
        if (!actAsOrdinaryUser())
            std::_Exit(2);
        dialogs.answer(Dialogs::Answer::Ok);
        QTest::mouseClick(tree->DirectoryOutline1->viewport(), Qt::LeftButton, {}, onLocked);
        QCoreApplication::processEvents();
        const bool reported = dialogs.messageTexts() == QStringList{noSlash(locked) + QStringLiteral(" を読むことができません。")};
        const bool chosen = tree->DirectoryOutline1->currentFolder() == noSlash(locked)
            && highlighted(*tree) == noSlash(locked) && tree->FileList1->folder() == noSlash(locked)
            && tree->FileList1->count() == 0;
        QTest::keyClick(tree->DirectoryOutline1, Qt::Key_Down);
        QCoreApplication::processEvents();
        const bool past = tree->DirectoryOutline1->currentFolder() == parent.path() + QStringLiteral("open")
            && tree->FileList1->count() == 1 && dialogs.messages().size() == 1;
        std::_Exit((reported ? 0 : 1) | (chosen ? 0 : 4) | (past ? 0 : 8));
    };
    EXPECT_EXIT(chooseIt(), ::testing::ExitedWithCode(0), "");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList childNames(const QTreeWidgetItem* item)
{
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names << item->child(i)->text(0);
    return names;
}

// Folders are listed in the order of the folder listing (letter case
// ignored), hidden ones left out.  Links to folders are listed and opened,
// except a link back to the folder it is in or one of that folder's parents,
// which would open into itself without end.
TEST_F(DirTreeTest, TheOutlineOrdersNamesWithoutCaseAndOpensNoLinkIntoItself)
{
    TempFolder parent;
    TempFolder elsewhere;
    elsewhere.makeFolder(QStringLiteral("far"));
    for (const char* name : {"Gamma", "alpha", "delta", "Beta", ".hidden", "walk/inner"})
        parent.makeFolder(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), parent.file(QStringLiteral("walk/up"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("."), parent.file(QStringLiteral("walk/self"))));
    ASSERT_TRUE(QFile::link(noSlash(elsewhere.path()), parent.file(QStringLiteral("walk/away"))));
    ASSERT_TRUE(QFile::link(noSlash(parent.path()), parent.file(QStringLiteral("walk/inner/top"))));

    TDirForm* tree = open();
    ASSERT_TRUE(tree->DirectoryOutline1->chooseFolder(parent.path()));
    QTreeWidgetItem* top = tree->DirectoryOutline1->currentItem();
    top->setExpanded(true);
    EXPECT_EQ(childNames(top), QStringList({QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("delta"),
                                            QStringLiteral("Gamma"), QStringLiteral("walk")}));

    ASSERT_TRUE(tree->DirectoryOutline1->chooseFolder(parent.path() + QStringLiteral("walk")));
    QTreeWidgetItem* walkItem = tree->DirectoryOutline1->currentItem();
    walkItem->setExpanded(true);
    EXPECT_EQ(childNames(walkItem), QStringList({QStringLiteral("away"), QStringLiteral("inner"),
                                                 QStringLiteral("self"), QStringLiteral("up")}));
    // Whether the outline draws an arrow to open the item.
    const auto opens = [](const QTreeWidgetItem* item) {
        return item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator
            || (item->childIndicatorPolicy() == QTreeWidgetItem::DontShowIndicatorWhenChildless && item->childCount() > 0);
    };
    const struct {
        const char* path;   // under the parent
        QStringList children;
    } cases[] = {
        {"walk/away", {QStringLiteral("far")}},
        {"walk/self", {}},
        {"walk/up", {}},
        {"walk/inner/top", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(tree->DirectoryOutline1->chooseFolder(parent.path() + QString::fromLatin1(c.path)));
        QTreeWidgetItem* item = tree->DirectoryOutline1->currentItem();
        EXPECT_EQ(opens(item), !c.children.isEmpty());
        item->setExpanded(true);
        EXPECT_EQ(childNames(item), c.children);
        EXPECT_EQ(opens(item), !c.children.isEmpty());
        // Chosen, a link shows the files of the folder it leads to.
        EXPECT_EQ(tree->FileList1->folder(), parent.path() + QString::fromLatin1(c.path));
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

// Names deep down in a tree are shown whole: the outline scrolls sideways.
TEST_F(DirTreeTest, DeepFolderNamesAreShownWholeAndTheOutlineScrollsSideways)
{
    TempFolder parent;
    QString deep = QStringLiteral("level-1/level-2/level-3/level-4/level-5/level-6/level-7/");
    const QStringList siblings{QStringLiteral("walk-through-the-northern-hills"),
                               QStringLiteral("walk-through-the-southern-hills"),
                               QStringLiteral("walk-through-the-western-hills")};
    for (const QString& name : siblings)
        parent.makeFolder(deep + name);
    TDirForm* tree = open();
    FolderOutline* outline = tree->DirectoryOutline1;
    ASSERT_TRUE(outline->chooseFolder(parent.path() + deep + siblings.back()));
    QCoreApplication::processEvents();   // the outline lays itself out

    const QFontMetrics metrics(outline->font());
    for (int i = 0; i < outline->currentItem()->parent()->childCount(); ++i) {
        const QTreeWidgetItem* item = outline->currentItem()->parent()->child(i);
        SCOPED_TRACE(item->text(0).toStdString());
        EXPECT_GE(outline->visualItemRect(item).width(), metrics.horizontalAdvance(item->text(0)));
    }
    EXPECT_NE(outline->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(outline->horizontalScrollBar()->maximum(), 0);

    // The chosen folder's name is in view, from its start: the outline has
    // scrolled sideways to it, as it does for a folder reached by keyboard.
    const auto nameStartsInView = [outline] {
        const int start = outline->visualItemRect(outline->currentItem()).left();
        return start >= 0 && start < outline->viewport()->width() / 2;
    };
    EXPECT_TRUE(nameStartsInView());
    outline->horizontalScrollBar()->setValue(0);
    outline->setFocus();
    QTest::keyClick(outline, Qt::Key_Up);   // to the sibling above
    EXPECT_EQ(outline->currentItem()->text(0), siblings[1]);
    EXPECT_TRUE(nameStartsInView());
}

// The splitter between the tree and the file pane widens the tree: the file
// pane gives up its width down to a narrow strip.
TEST_F(DirTreeTest, TheSplitterWidensTheTreePane)
{
    TDirForm* tree = open();
    ASSERT_TRUE(tree->FileList1->isVisible());
    ASSERT_EQ(tree->Panel1->width(), TDirForm::kPanelWidth);
    // Dragged by the mouse, 60 pixels to the right in two moves.
    QWidget* handle = tree->Splitter1->handle(1);
    const QPoint grip = handle->geometry().center();   // in the splitter
    const auto at = [&](int dx) { return handle->mapFrom(tree->Splitter1, grip + QPoint(dx, 0)); };
    QTest::mousePress(handle, Qt::LeftButton, {}, at(0));
    QTest::mouseMove(handle, at(30));   // the handle follows the mouse
    QTest::mouseMove(handle, at(60));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(60));
    // The tree as much wider as the mouse went (the handle's grip takes a
    // pixel), the file pane the rest of the 259.
    EXPECT_NEAR(tree->Panel1->width(), TDirForm::kPanelWidth + 60, 1);
    EXPECT_EQ(tree->Panel1->width() + tree->Splitter1->handleWidth() + tree->FileList1->width(), 259);
    EXPECT_EQ(tree->DirectoryOutline1->width(), tree->Panel1->width() - 4);   // inside the bevel
}

TEST_F(DirTreeTest, DroppedFilesAreCopiedIntoTheChosenFolderButNotOntoTheirOwn)
{
    TempFolder target;
    picture(pictures, QStringLiteral("a.jpg"));
    TDirForm* tree = open();

    tree->DirectoryOutline1->chooseFolder(pictures.path());
    tree->DropFile(pictures.file(QStringLiteral("a.jpg")));
    EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.jpg")});

    tree->DirectoryOutline1->chooseFolder(target.path());
    tree->DropFile(pictures.file(QStringLiteral("a.jpg")));
    tree->DropFile(pictures.file(QStringLiteral("a.jpg")));
    const QStringList copied{QStringLiteral("a - コピー.jpg"), QStringLiteral("a.jpg")};
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files, QDir::Name), copied);
    QStringList inPane;
    for (int i = 0; i < tree->FileList1->count(); ++i)
        inPane << tree->FileList1->item(i)->text();
    EXPECT_EQ(inPane, copied);   // the pane read its folder again
    tree->DropFile(QString());   // a pane without a selected file: nothing
}

// A file dragged onto the outline or the pane is copied into the chosen
// folder; a drag carrying no file is refused.
TEST_F(DirTreeTest, DropsOnTheOutlineAndThePane)
{
    TempFolder target;
    picture(pictures, QStringLiteral("d.jpg"));
    TDirForm* tree = open();
    tree->DirectoryOutline1->chooseFolder(target.path());

    const auto drop = [](QWidget* on, QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on, &dropped);
        return true;
    };
    QMimeData text;
    text.setText(QStringLiteral("no file"));
    EXPECT_FALSE(drop(tree->FileList1->viewport(), text));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(pictures.file(QStringLiteral("d.jpg")))});
    EXPECT_TRUE(drop(tree->FileList1->viewport(), file));
    EXPECT_TRUE(drop(tree->DirectoryOutline1->viewport(), file));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("d - コピー.jpg"), QStringLiteral("d.jpg")}));
}

TEST_F(DirTreeTest, DeleteIsLeftToTheMainWindowInItsOwnFolder)
{
    TempFolder other;
    other.write(QStringLiteral("old.txt"), "x");
    pictures.write(QStringLiteral("shown.txt"), "x");
    main->folder.CurrentDir = pictures.path();
    TDirForm* tree = open();

    tree->DirectoryOutline1->chooseFolder(pictures.path());
    tree->FileList1->setCurrentRow(0);
    QTest::keyClick(tree->FileList1, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_TRUE(QFile::exists(pictures.file(QStringLiteral("shown.txt"))));

    tree->DirectoryOutline1->chooseFolder(other.path());
    tree->FileList1->setCurrentRow(0);
    dialogs.answer(Dialogs::Answer::Yes);   // the trash question
    QTest::keyClick(tree->FileList1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_FALSE(QFile::exists(other.file(QStringLiteral("old.txt"))));
    EXPECT_EQ(tree->FileList1->count(), 0);
}

// A window closed while a build runs (one it may have started) is hidden at
// once and goes only after the build; a folder it waited to show is shown.
TEST_F(DirTreeTest, AWindowClosedDuringABuildGoesAfterIt)
{
    TempFolder chosen;
    picture(chosen, QStringLiteral("z.jpg"));
    QPointer<TDirForm> tree = open();
    tree->CheckLink->setChecked(true);
    main->build.Busy = true;
    tree->DirectoryOutline1->chooseFolder(chosen.path());
    tree->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_TRUE(tree->Timer1->isActive());

    main->build.Busy = false;
    ASSERT_TRUE(QTest::qWaitFor([&tree] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tree.isNull();
    }, 5000));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("z.jpg")});
}

// A new window takes the keys in its folder outline: the arrow keys walk
// the folders at once, and Space leaves the file pane alone.
TEST_F(DirTreeTest, ANewWindowTakesTheKeysInItsFolderOutline)
{
    TDirForm* tree = open();
    tree->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tree));
    EXPECT_EQ(focusedName(), QStringLiteral("DirectoryOutline1"));
    const QString start = tree->DirectoryOutline1->currentFolder();
    pressKey(Qt::Key_Space);
    EXPECT_TRUE(tree->FileList1->isVisible());
    pressKey(Qt::Key_Down);
    EXPECT_NE(tree->DirectoryOutline1->currentFolder(), start);
}

TEST_F(DirTreeTest, TheMenuItemAndTheStartUpWindow)
{
    item("DirTree")->trigger();
    ASSERT_EQ(trees().windows().size(), 1);
    EXPECT_TRUE(trees().windows().first()->isVisible());
}

} // namespace
