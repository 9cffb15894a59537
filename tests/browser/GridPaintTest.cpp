// What the painted grid puts on the screen: each cell's bitmap pixel for
// pixel, the frame's bevels and face, and the plate's texts.

#include "grid/GridLayout.h"
#include "grid/ShownPictures.h"
#include "browser/ThumbnailGrid.h"
#include "controls/Bevel.h"
#include "support/NoisePicture.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

QImage noise(QSize size, QImage::Format format, std::uint32_t seed)
{
    return noisePicture(size, seed).convertToFormat(format);
}

struct PaintedGrid {
    ShownPictures cells;
    ThumbnailGrid view{cells};
    GridMetrics metrics;

    std::shared_ptr<CellPictureStore> store;  // null: pictures kept in memory

    explicit PaintedGrid(bool platesShown, std::shared_ptr<CellPictureStore> pictureStore = nullptr)
        : store(std::move(pictureStore))
    {
        metrics.frameMargin = 10;
        metrics.plateHidden = platesShown ? 0 : 1;
        metrics.colCount = 3;
        view.setLook(metrics.frameMargin / 2, platesShown);
    }

    ThumbCell& add(QSize source, QImage bitmap)
    {
        const int n = cells.count() + 1;
        const CellPlacement place = placeCell(n, source, metrics);
        ThumbCell cell;
        cell.frame = place.frame;
        cell.picture = place.picture.translated(place.frame.topLeft());
        cell.plate = place.plate;
        cell.LabelName = QStringLiteral("picture%1.jpg").arg(n);
        cell.bitmap = store ? CellPicture(std::move(bitmap), store) : CellPicture(std::move(bitmap));
        return cells.append(std::move(cell));
    }

    QImage paint()
    {
        view.resize(view.extentSize());
        QImage screen(view.size(), QImage::Format_RGB32);
        screen.fill(Qt::magenta);
        view.render(&screen, QPoint(), QRegion(view.rect()), QWidget::RenderFlags());
        return screen;
    }
};

TEST(GridPaint, EachPictureIsItsBitmapPixelForPixel)
{
    struct Case {
        const char* label;
        QSize source;
        QImage::Format format;
    };
    const Case cases[] = {
        {"landscape, 24-bit", {640, 480}, QImage::Format_RGB888},
        {"portrait, 24-bit", {300, 500}, QImage::Format_RGB888},
        {"square, 24-bit", {50, 50}, QImage::Format_RGB888},
        {"landscape, 32-bit", {400, 300}, QImage::Format_RGB32},
        {"very wide, 24-bit", {2000, 90}, QImage::Format_RGB888},
    };
    // Kept in memory, or in a store that keeps only one picture in memory
    // and reads the others back from its spill file: the same pixels.
    for (const bool stored : {false, true}) {
        for (const bool plates : {true, false}) {
            SCOPED_TRACE(stored ? "stored" : "in memory");
            PaintedGrid grid(plates, stored ? CellPictureStore::create(1) : nullptr);
            std::uint32_t seed = 1;
            std::vector<QImage> bitmaps;
            for (const Case& c : cases) {
                bitmaps.push_back(noise(fittedPictureSize(c.source, grid.metrics.imageSize), c.format, seed++));
                grid.add(c.source, bitmaps.back());
            }
            if (stored)
                ASSERT_GT(grid.store->spilledBytes(), 0);
            const QImage screen = grid.paint();
            for (const ThumbCell& cell : grid.cells.cells()) {
                SCOPED_TRACE(cases[cell.number - 1].label);
                EXPECT_EQ(screen.copy(cell.picture), bitmaps[size_t(cell.number - 1)].convertToFormat(QImage::Format_RGB32));
            }
        }
    }
}

// The bevels are lines one pixel wide; filled as rectangles they must cover
// exactly the pixels those lines cover.  (A line drawn backwards covers two
// pixels, so for a rectangle one pixel wide or high the lines would reach out
// of it; the bevel stays inside, see below.)
TEST(GridPaint, BevelsCoverTheSamePixelsAsTheirLines)
{
    const QRect rects[] = {{3, 4, 40, 30}, {0, 0, 10, 10}, {5, 5, 3, 20}, {7, 9, 2, 2}, {1, 1, 21, 52}};
    for (bool raised : {true, false}) {
        for (const QRect& rect : rects) {
            for (int width : {1, 3, 5, 12}) {
                QPalette palette;
                QImage filled(60, 60, QImage::Format_RGB32);
                filled.fill(Qt::magenta);
                {
                    QPainter painter(&filled);
                    drawBevel(painter, rect, raised, width, palette);
                }
                QImage drawn(60, 60, QImage::Format_RGB32);
                drawn.fill(Qt::magenta);
                {
                    QPainter painter(&drawn);
                    const QColor light = palette.color(QPalette::Light);
                    const QColor dark = palette.color(QPalette::Dark).darker(140);
                    QRect r = rect;
                    for (int line = 0; line < width && r.width() > 0 && r.height() > 0; ++line) {
                        painter.setPen(raised ? light : dark);
                        painter.drawLine(r.left(), r.top(), r.right(), r.top());
                        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
                        painter.setPen(raised ? dark : light);
                        painter.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
                        painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
                        r.adjust(1, 1, -1, -1);
                    }
                }
                EXPECT_EQ(filled, drawn) << "raised " << raised << ", width " << width << " in "
                                         << rect.width() << "x" << rect.height();
            }
        }
    }
}

TEST(GridPaint, ABevelStaysInsideItsRectangle)
{
    const QRect rects[] = {{5, 5, 1, 1}, {5, 5, 1, 9}, {5, 5, 9, 1}};
    for (const QRect& rect : rects) {
        QImage screen(20, 20, QImage::Format_RGB32);
        screen.fill(Qt::magenta);
        {
            QPainter painter(&screen);
            drawBevel(painter, rect, true, 3, QPalette());
        }
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(screen.pixel(x, y) != QColor(Qt::magenta).rgb(), rect.contains(x, y)) << x << "," << y;
    }
}

TEST(GridPaint, TheFrameFaceShowsOnlyWhereNothingCoversIt)
{
    PaintedGrid grid(true);
    const QSize source(640, 480);
    const QSize shown = fittedPictureSize(source, grid.metrics.imageSize);
    grid.add(source, noise(shown, QImage::Format_RGB888, 7));
    grid.cells.select(grid.add(source, noise(shown, QImage::Format_RGB888, 8)).number);
    grid.add(source, QImage());  // no bitmap
    const QImage screen = grid.paint();
    const QRgb face = grid.view.palette().color(QPalette::Dark).rgb();
    const int bevel = grid.metrics.frameMargin / 2;

    // Plain: the two bevels reach the picture; nothing of the face shows.
    const ThumbCell& plain = grid.cells.cell(1);
    for (int y = plain.frame.top(); y <= plain.frame.bottom(); ++y)
        for (int x = plain.frame.left(); x <= plain.frame.right(); ++x)
            ASSERT_NE(screen.pixel(x, y), face) << x << "," << y;
    // Selected: one bevel, then the face up to the picture.
    const ThumbCell& selected = grid.cells.cell(2);
    EXPECT_EQ(screen.pixel(selected.frame.left() + bevel, selected.frame.center().y()), face);
    EXPECT_EQ(screen.pixel(selected.picture.left() - 1, selected.picture.top() - 1), face);
    EXPECT_NE(screen.pixel(selected.picture.topLeft()), face);
    // No bitmap: the face fills the picture area.
    const ThumbCell& empty = grid.cells.cell(3);
    EXPECT_EQ(screen.pixel(empty.picture.center()), face);
}

// While a build runs the window takes no input; the grid must not take on
// the disabled colours meanwhile.
TEST(GridPaint, LooksTheSameWhileTheWindowIsDisabled)
{
    PaintedGrid grid(true);
    QPalette palette = grid.view.palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Dark, QPalette::Light, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, QColor(255, 0, 128));
    grid.view.setPalette(palette);
    grid.add(QSize(640, 480), noise(QSize(132, 99), QImage::Format_RGB888, 5));
    grid.cells.select(grid.add(QSize(640, 480), noise(QSize(132, 99), QImage::Format_RGB888, 6)).number);
    const QImage enabled = grid.paint();
    grid.view.setEnabled(false);
    EXPECT_EQ(grid.paint(), enabled);
}

TEST(GridPaint, LabelTextIsCutAtThePlateEdge)
{
    PaintedGrid grid(true);
    grid.add(QSize(100, 100), noise(QSize(132, 132), QImage::Format_RGB888, 3)).LabelName =
        QString(60, QLatin1Char('W'));
    grid.add(QSize(100, 100), noise(QSize(132, 132), QImage::Format_RGB888, 4)).LabelName = QStringLiteral("b.jpg");
    const QImage screen = grid.paint();
    const ThumbCell& cell = grid.cells.cell(1);
    const ThumbCell& next = grid.cells.cell(2);
    ASSERT_LT(cell.plate.right() + 1, next.plate.left());
    const QRgb paper = grid.view.palette().color(QPalette::Light).rgb();
    const QRgb background = grid.view.palette().color(QPalette::Button).rgb();
    // The long name inks its line of the plate up to the plate's bevel, and
    // nothing between this plate and the next.
    bool inkedAtTheEnd = false;
    for (int row = cell.plate.top() + kLabelNamePos.y(); row < cell.plate.top() + kLabelSizePos.y(); ++row) {
        for (int x = cell.plate.right() - 12; x < cell.plate.right() - 3; ++x)
            inkedAtTheEnd = inkedAtTheEnd || screen.pixel(x, row) != paper;
        for (int x = cell.plate.right() + 1; x < next.plate.left(); ++x)
            EXPECT_EQ(screen.pixel(x, row), background) << x << "," << row;
    }
    EXPECT_TRUE(inkedAtTheEnd);
}

} // namespace

namespace {

// The region of every paint event a widget gets.
class PaintRegions : public QObject {
public:
    std::vector<QRegion> regions;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

QRect cellArea(const ThumbCell& cell)
{
    return cell.frame | cell.plate;
}

} // namespace

// Cells appear while a folder opens: those added between two frames are
// painted as one rectangle around them, and the next frame paints only what
// was added after it.
TEST(GridPaint, CellsAddedBetweenFramesArePaintedAsOneRectangle)
{
    PaintedGrid grid(true);
    for (int i = 0; i < 6; ++i)
        grid.add(QSize(640, 480), noise(QSize(132, 99), QImage::Format_RGB888, std::uint32_t(i)));
    grid.view.resize(grid.view.extentSize());
    grid.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));
    QApplication::processEvents();
    PaintRegions painted;
    grid.view.installEventFilter(&painted);

    // Three columns: cells 2 to 5 end the first row and start the second.
    for (int N = 2; N <= 5; ++N)
        grid.view.updateAddedCell(N);
    QApplication::processEvents();
    const QRect around = cellArea(grid.cells.cell(1)) | cellArea(grid.cells.cell(3)) | cellArea(grid.cells.cell(5));
    ASSERT_EQ(painted.regions.size(), 1u);
    EXPECT_EQ(painted.regions[0].rectCount(), 1);
    EXPECT_EQ(painted.regions[0].boundingRect(), around);

    grid.view.updateAddedCell(6);
    QApplication::processEvents();
    ASSERT_EQ(painted.regions.size(), 2u);
    EXPECT_EQ(painted.regions[1], QRegion(cellArea(grid.cells.cell(6))));
    grid.view.removeEventFilter(&painted);
}
