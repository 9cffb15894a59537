#include "grid/ShownPictures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// The shown pictures keep cell N at number N and the selection with its
// picture through every change, and tell their observers each change.
namespace {

void fill(ShownPictures& shown, const QStringList& names)
{
    for (const QString& name : names) {
        ThumbCell cell;
        cell.LabelName = name;
        shown.append(std::move(cell));
    }
}

QStringList namesOf(const ShownPictures& shown)
{
    QStringList names;
    for (int n = 1; n <= shown.count(); ++n) {
        EXPECT_EQ(shown.cell(n).number, n);
        names << shown.name(n);
    }
    return names;
}

TEST(ShownPicturesTest, RemovingRenumbersAndKeepsTheSelectionWithItsPicture)
{
    const struct {
        int selected;
        int removed;
        int selectedAfter;   // 0: none
    } cases[] = {{2, 4, 2}, {4, 2, 3}, {3, 3, 0}, {0, 1, 0}, {5, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << ", removed " << c.removed);
        ShownPictures shown;
        fill(shown, {"a", "b", "c", "d", "e"});
        shown.select(c.selected);
        QSignalSpy removed(&shown, &ShownPictures::removed);
        shown.remove(c.removed);
        QStringList expected{"a", "b", "c", "d", "e"};
        expected.removeAt(c.removed - 1);
        EXPECT_EQ(namesOf(shown), expected);
        EXPECT_EQ(shown.SelectedThumb(), c.selectedAfter);
        ASSERT_EQ(removed.count(), 1);
        EXPECT_EQ(removed.front().front().toInt(), c.removed);
    }
}

TEST(ShownPicturesTest, ReorderingKeepsTheSelectedPictureSelected)
{
    ShownPictures shown;
    fill(shown, {"a", "b", "c", "d"});
    shown.select(2);   // b
    QSignalSpy reordered(&shown, &ShownPictures::reordered);
    shown.reorder({3, 1, 0, 2});   // d b a c
    EXPECT_EQ(namesOf(shown), QStringList({"d", "b", "a", "c"}));
    EXPECT_EQ(shown.SelectedThumb(), 2);
    EXPECT_EQ(shown.selectedName(), QStringLiteral("b"));
    shown.reorder({1, 3, 2, 0});   // b c a d
    EXPECT_EQ(shown.SelectedThumb(), 1);
    EXPECT_EQ(reordered.count(), 2);
}

TEST(ShownPicturesTest, SelectionChangesAreReportedOnce)
{
    ShownPictures shown;
    fill(shown, {"a", "b", "c"});
    QSignalSpy changes(&shown, &ShownPictures::selectionChanged);
    shown.select(2);
    shown.select(2);   // no change
    shown.select(7);   // no such cell: ignored
    shown.select(3);
    shown.clearSelection();
    ASSERT_EQ(changes.count(), 3);
    const std::pair<int, int> moves[] = {{0, 2}, {2, 3}, {3, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(changes.at(i).at(0).toInt(), moves[i].first);
        EXPECT_EQ(changes.at(i).at(1).toInt(), moves[i].second);
    }
    EXPECT_EQ(shown.selectedName(), QString());
}

TEST(ShownPicturesTest, RenamingAndClearing)
{
    ShownPictures shown;
    fill(shown, {"a.jpg", "b.jpg"});
    shown.select(2);
    QSignalSpy renamed(&shown, &ShownPictures::renamed);
    shown.rename(2, QStringLiteral("z.jpg"));
    EXPECT_EQ(shown.selectedName(), QStringLiteral("z.jpg"));
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.front().front().toInt(), 2);
    EXPECT_EQ(shown.name(3), QString());
    EXPECT_THROW(shown.cell(3), std::out_of_range);

    shown.clear();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(shown.SelectedThumb(), 0);
}

} // namespace

namespace {

// The cells the grid paints for an area are found without looking at every
// cell, and never one too few: the range holds every cell a plain look at
// each would find.
TEST(ThumbnailCellsTest, CandidatesForAnAreaHoldEveryCellMeetingIt)
{
    // 3 columns of frames 100 x 80 with plates 100 x 40 below them, rows 150
    // apart: what placeCell makes, in reading order.
    const auto grid = [](bool reversed) {
        ThumbnailCells cells;
        for (int i = 0; i < 30; ++i) {
            const int k = reversed ? 29 - i : i;
            ThumbCell cell;
            cell.frame = QRect(10 + (k % 3) * 110, 10 + (k / 3) * 150, 100, 80);
            cell.plate = QRect(cell.frame.left(), cell.frame.bottom() + 1, 100, 40);
            cells.append(std::move(cell));
        }
        return cells;
    };
    const QRect areas[] = {{0, 0, 400, 5},     {0, 300, 400, 200}, {0, 95, 400, 10}, {150, 470, 30, 30},
                           {0, 1400, 400, 50}, {0, 0, 400, 2000},  {0, 1495, 400, 1}};
    for (const bool reversed : {false, true}) {
        const ThumbnailCells cells = grid(reversed);
        for (const bool plates : {true, false}) {
            for (const QRect& area : areas) {
                SCOPED_TRACE(testing::Message() << (reversed ? "reversed " : "") << (plates ? "plates " : "")
                                                << area.y() << "+" << area.height());
                const auto [first, last] = cells.candidatesMeeting(area, plates);
                int meeting = 0;
                for (int n = 1; n <= cells.count(); ++n) {
                    const ThumbCell& cell = cells.cell(n);
                    if (cell.frame.intersects(area) || (plates && cell.plate.intersects(area))) {
                        ++meeting;
                        EXPECT_GE(n - 1, first) << n;
                        EXPECT_LT(n - 1, last) << n;
                    }
                }
                if (reversed) {
                    EXPECT_EQ(first, 0);  // out of order: every cell is looked at
                    EXPECT_EQ(last, 30);
                } else {
                    // In order, the range is no wider than the rows met.
                    EXPECT_LE(last - first, std::max(meeting, 0) + 3);
                }
            }
        }
    }
}

} // namespace
