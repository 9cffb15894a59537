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
