// Painting the thumbnail grid: one full 1280 x 1024 screen of cells, with
// 10,000 and with 100,000 cells in the grid, as the main window paints it
// when the user scrolls or uncovers it.  The cells are those a build of
// pictures of 640 x 480 makes: pictures of 132 x 99 (Format_RGB888) in the
// grid's own picture store, plates with the four texts.  Painted into a
// 32-bit picture the size of the screen, the way the window system's backing
// store is painted.
//
//   BM_PaintFullScreen   the middle of the grid, painted again and again (its
//                        pictures are in memory after the first time);
//   BM_PaintScrolledStrip a strip of one row of cells;
//   BM_PaintNextPage     one page further down each time, round the grid:
//                        every page's pictures are read back from the
//                        store's spill file; the slowest page is reported.

#include "app/Application.h"
#include "grid/GridLayout.h"
#include "grid/PlateTexts.h"
#include "grid/ShownPictures.h"
#include "browser/ThumbnailGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

const QSize kScreen(1280, 1024);
// Distinct pictures the cells take in turn (making 100,000 different ones
// would take longer than the benchmark; the store writes each cell's own).
constexpr int kDistinctPictures = 997;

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

    explicit Grid(int count)
    {
        QFont font(QStringLiteral("ＭＳ 明朝"));
        font.setPixelSize(12);
        view.setFont(font);
        view.setLook(5, true);
        GridMetrics metrics;
        metrics.colCount = CalcCol(kScreen.width(), metrics);
        const QSize picture(132, 99);
        std::vector<QImage> pictures;
        for (int i = 0; i < kDistinctPictures; ++i)
            pictures.push_back(noise(picture, std::uint32_t(i + 1)));
        for (int n = 1; n <= count; ++n) {
            const CellPlacement place = placeCell(n, QSize(640, 480), metrics);
            ThumbCell cell;
            cell.frame = place.frame;
            cell.picture = place.picture.translated(place.frame.topLeft());
            cell.plate = place.plate;
            cell.LabelName = QStringLiteral("IMG_%1.jpg").arg(n, 6, 10, QLatin1Char('0'));
            cell.Labeldpi = pixelSizeText(QSize(640, 480));
            cell.LabelSize = sizeText(100000 + n * 37);
            cell.LabelTime = QStringLiteral("2024/ 6/%1").arg(1 + n % 28, 2);
            cell.bitmap = CellPicture(pictures[size_t(n % kDistinctPictures)].copy(), cells.cells().pictureStore());
            cells.append(std::move(cell));
        }
        cells.select(count / 2);
        view.resize(view.extentSize());
        const int top = view.height() / 2;
        shown = QRect(QPoint(0, top), kScreen);
    }
};

Grid& grid(int count)
{
    static std::map<int, std::unique_ptr<Grid>> grids;
    std::unique_ptr<Grid>& instance = grids[count];
    if (!instance)
        instance = std::make_unique<Grid>(count);
    return *instance;
}

QString cellsLabel(int count)
{
    return QLocale(QLocale::English).toString(count) + QStringLiteral(" cells");
}

void BM_PaintFullScreen(benchmark::State& state)
{
    Grid& g = grid(int(state.range(0)));
    for (auto _ : state) {
        g.view.render(&g.screen, QPoint(), QRegion(g.shown), QWidget::RenderFlags());
        benchmark::DoNotOptimize(g.screen.constBits());
    }
    state.SetLabel((cellsLabel(int(state.range(0))) + QStringLiteral(", 1280 x 1024")).toStdString());
}

// A strip of one row of cells coming into view while scrolling.
void BM_PaintScrolledStrip(benchmark::State& state)
{
    Grid& g = grid(int(state.range(0)));
    const QRect strip(g.shown.topLeft(), QSize(kScreen.width(), 40));
    for (auto _ : state) {
        g.view.render(&g.screen, QPoint(), QRegion(strip), QWidget::RenderFlags());
        benchmark::DoNotOptimize(g.screen.constBits());
    }
    state.SetLabel((cellsLabel(int(state.range(0))) + QStringLiteral(", 1280 x 40")).toStdString());
}

// Paging down: each page's cells were last painted long ago, if ever.
void BM_PaintNextPage(benchmark::State& state)
{
    Grid& g = grid(int(state.range(0)));
    const int pages = std::max(1, g.view.height() / kScreen.height());
    int page = 0;
    double worstMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        const QRect shown(QPoint(0, (page++ % pages) * kScreen.height()), kScreen);
        clock.start();
        g.view.render(&g.screen, QPoint(), QRegion(shown), QWidget::RenderFlags());
        worstMs = std::max(worstMs, double(clock.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(g.screen.constBits());
    }
    state.counters["worst_page_ms"] = worstMs;
    state.SetLabel((cellsLabel(int(state.range(0))) + QStringLiteral(", page after page")).toStdString());
}

BENCHMARK(BM_PaintFullScreen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScrolledStrip)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintNextPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
