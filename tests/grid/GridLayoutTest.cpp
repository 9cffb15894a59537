/*
 * Checks where the cells of a picture grid land, in whole pixels, given the sizes in GridMetrics,
 * the client width and the shape of the picture. metrics() builds the metrics with the column
 * count worked out, and that count decides which row and column a cell number, starting at 1,
 * falls into. The expected numbers are spelled out so that a change of one pixel in a gap or a
 * rounding shows up.
 */
#include "grid/GridLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

GridMetrics metrics(int imageSize, int frameMargin, int plateHidden, int clientWidth)
{
    GridMetrics m{imageSize, frameMargin, plateHidden, 1};
    // CalcCol works from the sizes, so they are set before it is called.
    m.colCount = CalcCol(clientWidth, m);
    return m;
}

TEST(GridLayout, ColumnsForClientWidths)
{
    struct Case {
        int imageSize, frameMargin, plateHidden, width, columns;
    };
    const Case cases[] = {
        {132, 10, 0, 632, 4},  // slot 152: 4 * 153 + 6 = 618 fits, 771 does not
        {132, 10, 0, 617, 3},
        {132, 10, 0, 618, 4},
        {132, 10, 0, 800, 5},
        {64, 2, 0, 632, 4},    // frame 68, slot widened to the plate's 132
        {64, 2, 1, 632, 9},    // plates hidden: slot 68, 9 * 69 + 6 = 627 fits
        {132, 10, 0, 100, 1},  // narrower than one slot: still one column
        {132, 10, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "IS " << c.imageSize << " FM " << c.frameMargin << " PH "
                                        << c.plateHidden << " width " << c.width);
        EXPECT_EQ(metrics(c.imageSize, c.frameMargin, c.plateHidden, c.width).colCount, c.columns);
    }
}

TEST(GridLayout, DefaultsInA632PixelClientArea)
{
    const GridMetrics m = metrics(132, 10, 0, 632);
    EXPECT_EQ(m.slotWidth(), 152);
    EXPECT_EQ(m.rowPitch(), 206);
    EXPECT_EQ(GetPanelDocTop(5, m), 207);
    EXPECT_EQ(GetPanelDocLeft(5, m), 6);

    // The picture's height is 132 * 480 / 640 = 99, and two margins of 10 make the frame 119 high.
    // The frame moves down by the missing 132 - 99 = 33, from 207 to 240. The plate sits at 207 +
    // 152 + 1 = 360.
    const CellPlacement cell = placeCell(5, QSize(640, 480), m);
    EXPECT_EQ(cell.picture, QRect(10, 10, 132, 99));
    EXPECT_EQ(cell.frame, QRect(6, 240, 152, 119));
    EXPECT_EQ(cell.plate, QRect(16, 360, 132, 51));
}

TEST(GridLayout, SmallFramesAreCentredInPlateWideSlots)
{
    const GridMetrics m = metrics(64, 2, 0, 632);
    // A frame of 68 in a slot of 132 leaves (132 - 68) / 2 = 32 on the left, so 6 becomes 38.
    const int frameLefts[] = {38, 171, 304, 437};
    const int plateLefts[] = {6, 139, 272, 405};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(GetPanelDocLeft(n, m), frameLefts[n - 1]);
        EXPECT_EQ(placeCell(n, QSize(100, 100), m).plate.left(), plateLefts[n - 1]);
        // The next row starts again in the first column.
        EXPECT_EQ(GetPanelDocLeft(n + 4, m), frameLefts[n - 1]);
        EXPECT_EQ(GetPanelDocTop(n + 4, m), 1 + 68 + 54);
    }
}

TEST(GridLayout, FrameOfSide131PutsThePlateAtTheFrameLeft)
{
    // One pixel is left over in the slot of 132, and 1 / 2 cuts to 0, so frame and plate share a
    // left edge.
    const GridMetrics m = metrics(111, 10, 0, 632);  // F = 131
    ASSERT_EQ(m.frameSide(), 131);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(placeCell(n, QSize(50, 50), m).plate.left(), GetPanelDocLeft(n, m)) << n;
}

TEST(GridLayout, PlatesHiddenPackFramesAndRows)
{
    const GridMetrics m = metrics(64, 2, 1, 632);
    // Rows are packed without the one-pixel gap that columns keep: the pitch is 68 down but 69
    // across.
    EXPECT_EQ(m.rowPitch(), 68);
    EXPECT_EQ(GetPanelDocLeft(2, m), 69 + 6);
    EXPECT_EQ(GetPanelDocTop(9, m), 1);
    EXPECT_EQ(GetPanelDocTop(10, m), 69);
}

TEST(GridLayout, FitOfPictures)
{
    struct Case {
        const char* label;
        QSize source;
        QRect picture;  // frame coordinates
        QRect frame;    // cell 1, defaults, slot at (6, 1)
    };
    const Case cases[] = {
        {"landscape stands on the slot's bottom line", {640, 480}, {10, 10, 132, 99}, {6, 34, 152, 119}},
        {"portrait is centred in its column", {480, 640}, {10, 10, 99, 132}, {22, 1, 119, 152}},
        {"square counts as portrait and is not shifted", {300, 300}, {10, 10, 132, 132}, {6, 1, 152, 152}},
        {"thin landscape truncates to zero height", {1000, 1}, {10, 10, 132, 0}, {6, 133, 152, 20}},
        {"tall portrait", {1, 1000}, {10, 10, 0, 132}, {72, 1, 20, 152}},
        {"small picture is enlarged", {4, 3}, {10, 10, 132, 99}, {6, 34, 152, 119}},
        {"huge picture does not overflow", {60000, 40000}, {10, 10, 132, 88}, {6, 45, 152, 108}},
    };
    const GridMetrics m = metrics(132, 10, 0, 632);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Portraits move sideways by half the leftover width, cut to whole pixels: 480 x 640 gives
        // (152 - 119) / 2 = 16, so 6 becomes 22.
        const CellPlacement cell = placeCell(1, c.source, m);
        EXPECT_EQ(cell.picture, c.picture);
        EXPECT_EQ(cell.frame, c.frame);
        EXPECT_EQ(cell.plate.top(), 1 + 152 + 1);  // the plate never moves with the fit
    }
}

TEST(GridLayout, LastColumnOfTheFirstRow)
{
    const GridMetrics m = metrics(132, 10, 0, 632);
    EXPECT_EQ(GetPanelDocLeft(4, m), 3 * 153 + 6);
    EXPECT_EQ(GetPanelDocTop(4, m), 1);
    EXPECT_EQ(GetPanelDocTop(5, m), 207);
}

TEST(GridLayout, PictureWithoutPixelsCannotBeFitted)
{
    const GridMetrics m = metrics(132, 10, 0, 632);
    EXPECT_THROW(placeCell(1, QSize(0, 0), m), std::domain_error);
}

} // namespace
