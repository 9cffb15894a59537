/*
 * Drives a main window through the actions that change or must keep the selected picture: arrow
 * keys, the popup menu, sorting and rearranging. A test first writes JPEGs into the pictures
 * folder, then calls DisplayImage(1), which fills main->shown and the file list from that folder.
 * Image1MouseMove(n) then puts the selection on picture n, and a key or menu item acts on it. The
 * checks compare the grid's cells, the file list's current row and in places the settings file,
 * which have to agree after each action.
 */
#include "browser/ThumbnailBrowser.h"
#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "browser/ThumbnailGrid.h"
#include "imaging/JpegEncoder.h"
#include "platform/Profile.h"
#include "support/MainWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SelectionTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The width decides the column count: 632 gives the 4 columns that the arrow key table and
        // the rearranging test count on.
        main->resize(632, 400);
    }

    // A small JPEG padded to `bytes` bytes (trailing bytes after the picture
    // are ignored by the decoder) and dated `day`.
    void picture(const QString& name, qint64 bytes = 0, QDate day = QDate(2020, 1, 1), QTime time = QTime(12, 0))
    {
        QImage image(8, 6, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        QByteArray data = encodeJpeg(image, 80, false);
        // A size below the encoded length leaves the JPEG as it is, so the default 0 means no
        // padding. Tests that need an exact size must ask for more than the JPEG takes.
        if (bytes > data.size())
            data.append(QByteArray(bytes - data.size(), '\0'));
        pictures.write(name, data);
        QFile file(pictures.file(name));
        // The date is set after the writing, which would otherwise stamp the file with the present
        // time. ReadWrite keeps the content, and setFileTime needs an open file. A failed ASSERT
        // leaves this helper only, so the calling test runs on.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(day, time), QFileDevice::FileModificationTime));
    }

    void build(int pictureCount)
    {
        // Two digits keep name order equal to number order up to 99; without the zero, p10.jpg
        // would sort before p2.jpg.
        for (int i = 1; i <= pictureCount; ++i)
            picture(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        main->DisplayImage(1);
        ASSERT_EQ(main->shown.count(), pictureCount);
    }

    // Every cell carries its own number, and line N-1 of the file list is its file.
    void expectNumberingHolds() const
    {
        // Cells count from 1 and list rows from 0, hence n - 1 here and SelectedThumb() - 1 below.
        // A selection of 0 would match row -1, which is QListWidget's value for no current row.
        for (int n = 1; n <= main->shown.count(); ++n) {
            EXPECT_EQ(main->shown.cell(n).number, n);
            EXPECT_EQ(fileList.FileList->item(n - 1)->text(), main->shown.cell(n).LabelName) << n;
        }
        // The file list marks the selected picture's line, and no other.
        EXPECT_EQ(fileList.FileList->currentRow(), main->shown.SelectedThumb() - 1);
    }

};

TEST_F(SelectionTest, ArrowKeysMoveTheSelection)
{
    build(10);
    ASSERT_EQ(main->browser->ColCount, 4);
    struct Case {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // Ten pictures in 4 columns stand as 1-4, 5-8 and 9-10. Up and Down move by 4 and do nothing
    // when the target does not exist: 6 goes to 10, but 7 would need 11 and stays. Left and Right
    // stop at the first and last picture. Ctrl alone leaves the selection where it is, while
    // Shift, with or without Ctrl, lets it move.
    const Case cases[] = {
        {1, Qt::Key_Left, Qt::NoModifier, 1},   {2, Qt::Key_Left, Qt::NoModifier, 1},
        {10, Qt::Key_Right, Qt::NoModifier, 10}, {9, Qt::Key_Right, Qt::NoModifier, 10},
        {3, Qt::Key_Up, Qt::NoModifier, 3},     {7, Qt::Key_Up, Qt::NoModifier, 3},
        {6, Qt::Key_Down, Qt::NoModifier, 10},  {7, Qt::Key_Down, Qt::NoModifier, 7},
        {2, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, 6},
        {2, Qt::Key_Right, Qt::ShiftModifier, 3},
        {2, Qt::Key_Down, Qt::ControlModifier, 2},
        {5, Qt::Key_Left, Qt::ControlModifier, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << c.key << " modifiers " << c.modifiers);
        // Each case sets its own starting picture, so none depends on where the one before ended.
        main->Image1MouseMove(c.from);
        QTest::keyClick(main.get(), c.key, c.modifiers);
        EXPECT_EQ(main->shown.SelectedThumb(), c.to);
        EXPECT_EQ(fileList.FileList->currentRow(), c.to - 1);
        expectNumberingHolds();
    }
}

TEST_F(SelectionTest, CtrlDownScrollsAPageAndLeavesTheSelection)
{
    build(10);
    QScrollBar* bar = main->ScrollBox1->verticalScrollBar();
    // With nothing to scroll, both sides of the later comparison would be 0 and the test would
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    main->Image1MouseMove(1);
    ASSERT_EQ(bar->value(), 0);
    QTest::keyClick(main.get(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), std::min(bar->pageStep(), bar->maximum()));
    EXPECT_EQ(main->shown.SelectedThumb(), 1);
}

TEST_F(SelectionTest, EnterOpensThePictureMenu)
{
    build(3);
    main->Image1MouseMove(2);
    QTest::keyClick(main.get(), Qt::Key_Return);
    EXPECT_TRUE(main->menus.PopupMenu1->isVisible());
    EXPECT_EQ(main->menus.item(QStringLiteral("PopParent"))->text(), QStringLiteral("p02.jpg"));
    // The menu is hidden first so that the next isVisible() can be true only because Shift+F10
    // opened it again.
    main->menus.PopupMenu1->hide();
    QTest::keyClick(main.get(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(main->menus.PopupMenu1->isVisible());
    main->menus.PopupMenu1->hide();
}

TEST_F(SelectionTest, SortingBySizeComparesValuesNotTexts)
{
    // As texts, 10.00KB and 20.00KB would come before 9.50KB, so the expected order holds only if
    // byte counts are compared. b and e tie and keep their name order when ascending.
    picture(QStringLiteral("a.jpg"), 10240);  // 10.00KB
    picture(QStringLiteral("b.jpg"), 9728);   // 9.50KB
    picture(QStringLiteral("c.jpg"), 20480);  // 20.00KB
    picture(QStringLiteral("d.jpg"), 2048);   // 2.00KB
    picture(QStringLiteral("e.jpg"), 9728);   // 9.50KB, equal to b
    main->DisplayImage(1);
    main->Image1MouseMove(3);  // c.jpg

    main->menus.item(QStringLiteral("Asc2"))->trigger();
    EXPECT_EQ(shownNames(), QStringList({"d.jpg", "b.jpg", "e.jpg", "a.jpg", "c.jpg"}));
    // The selection belongs to the picture, not the position: c.jpg is the largest, so it goes
    // from 3 to 5 here and to 1 when descending.
    EXPECT_EQ(main->shown.SelectedThumb(), 5);
    EXPECT_EQ(main->shown.cell(5).LabelName, QStringLiteral("c.jpg"));
    expectNumberingHolds();

    main->menus.item(QStringLiteral("Desc2"))->trigger();
    EXPECT_EQ(shownNames().first(), QStringLiteral("c.jpg"));
    EXPECT_EQ(shownNames().last(), QStringLiteral("d.jpg"));
    EXPECT_EQ(main->shown.SelectedThumb(), 1);
    expectNumberingHolds();
    // Every cell stands where its new number puts it.
    const GridMetrics metrics = main->browser->gridMetrics();
    // Sorting has to move the frames as well as renumber the cells, so each frame is compared with
    // the place worked out afresh from its number and bitmap size.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(main->shown.cell(n).frame, placeShownPicture(n, main->shown.cell(n).bitmap.size(), metrics).frame);

    const Profile profile(main->IniFileName);
    EXPECT_EQ(profile.readString(QStringLiteral("Sort"), QStringLiteral("Type")), QStringLiteral("1"));
    // The stored Asc value runs against its name: 1 stands for descending.
    EXPECT_EQ(profile.readString(QStringLiteral("Sort"), QStringLiteral("Asc")), QStringLiteral("1"));
    EXPECT_TRUE(main->menus.item(QStringLiteral("SortBySize1"))->isChecked());
    EXPECT_TRUE(main->menus.item(QStringLiteral("Desc2"))->isChecked());
    EXPECT_FALSE(main->menus.item(QStringLiteral("Asc1"))->isChecked());
}

TEST_F(SelectionTest, SortingByDateComparesDaysOnly)
{
    picture(QStringLiteral("a.jpg"), 0, QDate(1999, 12, 31));
    // By full time c, at 1:00, would come before b, at 23:00. Only a comparison by day leaves them
    // in the order b, c.
    picture(QStringLiteral("b.jpg"), 0, QDate(1999, 3, 5), QTime(23, 0));
    picture(QStringLiteral("c.jpg"), 0, QDate(1999, 3, 5), QTime(1, 0));
    main->DisplayImage(1);
    main->menus.item(QStringLiteral("Asc3"))->trigger();
    // b and c are of the same day: never exchanged with each other.
    EXPECT_EQ(shownNames(), QStringList({"b.jpg", "c.jpg", "a.jpg"}));
    main->menus.item(QStringLiteral("Asc1"))->trigger();
    EXPECT_EQ(shownNames(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    expectNumberingHolds();
}

TEST_F(SelectionTest, SortingOneCellWritesTheSettingsOnly)
{
    build(1);
    main->ScrollBox1->verticalScrollBar()->setValue(0);
    const QRect before = main->shown.cell(1).frame;
    main->resize(1000, 400);
    main->menus.item(QStringLiteral("Desc3"))->trigger();
    // The default of -1 keeps a missing key from passing as a stored 2.
    EXPECT_EQ(Profile(main->IniFileName).readInt(QStringLiteral("Sort"), QStringLiteral("Type"), -1), 2);
    EXPECT_TRUE(main->menus.item(QStringLiteral("SortByTime1"))->isChecked());
    // The wider window would give another layout if the grid were placed again, so an equal frame
    // shows that sorting a single cell did not touch it.
    EXPECT_EQ(main->shown.cell(1).frame, before);
}

TEST_F(SelectionTest, RearrangingFollowsTheWindowWidthOnlyWhenAsked)
{
    build(6);
    EXPECT_EQ(main->browser->ColCount, 4);
    const QRect fifth = main->shown.cell(5).frame;
    main->resize(800, 400);
    EXPECT_EQ(main->shown.cell(5).frame, fifth);  // no re-flow by itself

    main->Image1MouseMove(6);
    main->menus.item(QStringLiteral("RePlace"))->trigger();
    EXPECT_EQ(main->browser->ColCount, 5);
    EXPECT_EQ(main->shown.cell(5).frame.left(), GetPanelDocLeft(5, main->browser->gridMetrics()));
    // With 5 columns picture 5 leaves the start of the second row for the end of the first, so its
    // top rises by exactly one row, 206 pixels.
    EXPECT_EQ(main->shown.cell(5).frame.top(), fifth.top() - 206);
    EXPECT_EQ(main->shown.SelectedThumb(), 6);
    EXPECT_EQ(fileList.FileList->currentRow(), 5);
}

TEST_F(SelectionTest, RearrangingAppliesFrameAndPlateChanges)
{
    build(2);
    main->look.FrameMargin = 16;
    main->look.PlateHidden = 1;
    main->RePlaceClick();
    const ThumbCell& cell = main->shown.cell(2);
    // The margin counts on both sides, 16 + 16 = 32 in each direction, and the picture starts one
    // margin inside the frame.
    EXPECT_EQ(cell.frame.size(), cell.bitmap.size() + QSize(32, 32));
    EXPECT_FALSE(main->grid->platesShown());
    EXPECT_EQ(cell.picture.topLeft(), cell.frame.topLeft() + QPoint(16, 16));
}

} // namespace
