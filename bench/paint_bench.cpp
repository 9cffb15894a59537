// Painting the thumbnail grid: one full 1280 x 1024 screen of cells, with
// 10,000 cells in the grid, as the main window paints it when the user
// scrolls or uncovers it.  The cells are those a build of 10,000 pictures of
// 640 x 480 makes: pictures of 132 x 99 (Format_RGB888), plates with the four
// texts.  Painted into a 32-bit picture the size of the screen, the way the
// window system's backing store is painted; the screen shows the middle of
// the grid.

#include "app/Application.h"
#include "grid/GridLayout.h"
#include "grid/PlateTexts.h"
#include "grid/ShownPictures.h"
#include "browser/ThumbnailGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kCells = 10000;
const QSize kScreen(1280, 1024);

QImage noise(QSize size, std::uint32_t seed)
{
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < size.width() * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = uchar(seed >> 24);
        }
    }
    return image;
}

struct Grid {
    ShownPictures cells;
    ThumbnailGrid view{cells};
    QImage screen{kScreen, QImage::Format_RGB32};
    QRect shown;

    Grid()
    {
        QFont font(QStringLiteral("ＭＳ 明朝"));
        font.setPixelSize(12);
        view.setFont(font);
        view.setLook(5, true);
        GridMetrics metrics;
        metrics.colCount = CalcCol(kScreen.width(), metrics);
        const QSize picture(132, 99);
        for (int n = 1; n <= kCells; ++n) {
            const CellPlacement place = placeCell(n, QSize(640, 480), metrics);
            ThumbCell cell;
            cell.frame = place.frame;
            cell.picture = place.picture.translated(place.frame.topLeft());
            cell.plate = place.plate;
            cell.LabelName = QStringLiteral("IMG_%1.jpg").arg(n, 5, 10, QLatin1Char('0'));
            cell.Labeldpi = pixelSizeText(QSize(640, 480));
            cell.LabelSize = sizeText(100000 + n * 37);
            cell.LabelTime = QStringLiteral("2024/ 6/%1").arg(1 + n % 28, 2);
            cell.bitmap = noise(picture, std::uint32_t(n));
            cells.append(std::move(cell));
        }
        cells.select(kCells / 2);
        view.resize(view.extentSize());
        const int top = view.height() / 2;
        shown = QRect(QPoint(0, top), kScreen);
    }
};

Grid& grid()
{
    static Grid instance;
    return instance;
}

void BM_PaintFullScreen(benchmark::State& state)
{
    Grid& g = grid();
    for (auto _ : state) {
        g.view.render(&g.screen, QPoint(), QRegion(g.shown), QWidget::RenderFlags());
        benchmark::DoNotOptimize(g.screen.constBits());
    }
    state.SetLabel("10,000 cells, 1280 x 1024");
}

// A strip of one row of cells coming into view while scrolling.
void BM_PaintScrolledStrip(benchmark::State& state)
{
    Grid& g = grid();
    const QRect strip(g.shown.topLeft(), QSize(kScreen.width(), 40));
    for (auto _ : state) {
        g.view.render(&g.screen, QPoint(), QRegion(strip), QWidget::RenderFlags());
        benchmark::DoNotOptimize(g.screen.constBits());
    }
    state.SetLabel("10,000 cells, 1280 x 40");
}

BENCHMARK(BM_PaintFullScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScrolledStrip)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZelvoraApplication app(argc, argv);
    setUpApplication(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
