// Makes the picture folders the grid build is measured on, in a cache folder
// outside the source tree:
//
//   jpeg-12mp/   100 JPEG pictures of 4000 x 3000, quality 90
//   jpeg-2mp/    500 JPEG pictures of 1632 x 1224, quality 90
//   bmp-2mp/     100 24-bit bitmaps of 1600 x 1200
//   jpeg-vga/    10,000 JPEG pictures of 640 x 480, quality 90
//   jpeg-tiny/   10,000 JPEG pictures of 16 x 12, quality 90: decoding them
//                costs next to nothing, so building them shows the work per
//                picture besides decoding
//   jpeg-100k/   100,000 names for the pictures of jpeg-vga/ (hard links, ten
//                to each), a camera card's whole history in one folder
//
// Every picture is different: smooth shapes of colour with a grain of noise
// on top, so the JPEG files are about as large as camera photos of the same
// size (a 12-megapixel picture takes about 4.6 MB).  A folder is made again
// only when its stamp file is missing or names another recipe.
//
//   make_bench_pictures <cache folder> [folder name ...]

#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

struct Recipe {
    const char* folder;
    int count;
    int width;
    int height;
    bool bitmap;
    const char* linksTo = nullptr;  // hard links to the pictures of this recipe's folder
};

constexpr Recipe kRecipes[] = {
    {"jpeg-12mp", 100, 4000, 3000, false},
    {"jpeg-2mp", 500, 1632, 1224, false},
    {"bmp-2mp", 100, 1600, 1200, true},
    {"jpeg-vga", 10000, 640, 480, false},
    {"jpeg-tiny", 10000, 16, 12, false},
    {"jpeg-100k", 100000, 640, 480, false, "jpeg-vga"},
};

constexpr int kQuality = 90;
constexpr int kRecipeVersion = 1;

struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ULL;
    }
    double unit() { return double(next() >> 11) / double(1ULL << 53); }
};

// A picture of smooth, overlapping shapes of colour (sums of products of
// slow waves along the rows and columns) with a fine grain of luminance and
// colour noise, like a photo of a scene taken with a small sensor.
QImage scene(int width, int height, std::uint64_t seed)
{
    Random random{seed * 0x9E3779B97F4A7C15ULL + 1};
    constexpr int kTerms = 5;
    struct Wave {
        std::vector<float> along;  // per column
        std::vector<float> down;   // per row
        float weight[3];
    };
    std::vector<Wave> waves(kTerms);
    for (Wave& wave : waves) {
        const double fx = (0.5 + 6.0 * random.unit()) * 2 * M_PI / width;
        const double fy = (0.5 + 6.0 * random.unit()) * 2 * M_PI / height;
        const double px = random.unit() * 2 * M_PI;
        const double py = random.unit() * 2 * M_PI;
        wave.along.resize(size_t(width));
        wave.down.resize(size_t(height));
        for (int x = 0; x < width; ++x)
            wave.along[size_t(x)] = float(std::sin(fx * x + px));
        for (int y = 0; y < height; ++y)
            wave.down[size_t(y)] = float(std::cos(fy * y + py));
        for (float& w : wave.weight)
            w = float(20 + 40 * random.unit());
    }
    float base[3];
    for (float& b : base)
        b = float(80 + 90 * random.unit());

    QImage image(width, height, QImage::Format_RGB888);
    std::vector<float> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = base[c];
        for (const Wave& wave : waves) {
            const float down = wave.down[size_t(y)];
            for (int x = 0; x < width; ++x) {
                const float v = wave.along[size_t(x)] * down;
                for (int c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + size_t(c)] += v * wave.weight[c];
            }
        }
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::uint64_t bits = random.next();
            // Triangular grain: luminance about +-26, colour about +-9.
            const float grain = float(int(bits & 0xFF) + int((bits >> 8) & 0xFF) - 255) * (26.0f / 255.0f);
            for (int c = 0; c < 3; ++c) {
                const float colourGrain = float(int((bits >> (16 + 8 * c)) & 0xFF) - 128) * (9.0f / 128.0f);
                const float v = row[size_t(x) * 3 + size_t(c)] + grain + colourGrain;
                out[x * 3 + c] = uchar(std::clamp(int(std::lround(v)), 0, 255));
            }
        }
    }
    return image;
}

QString stampText(const Recipe& recipe)
{
    return QStringLiteral("%1 %2 %3x%4 q%5 v%6\n")
        .arg(QString::fromLatin1(recipe.folder))
        .arg(recipe.count)
        .arg(recipe.width)
        .arg(recipe.height)
        .arg(kQuality)
        .arg(kRecipeVersion);
}

bool upToDate(const QString& folder, const Recipe& recipe)
{
    QFile stamp(folder + QStringLiteral("/.recipe"));
    return stamp.open(QIODevice::ReadOnly) && QString::fromLatin1(stamp.readAll()) == stampText(recipe);
}

void make(const QString& cache, const Recipe& recipe)
{
    const QString folder = cache + QLatin1Char('/') + QString::fromLatin1(recipe.folder);
    if (upToDate(folder, recipe))
        return;
    std::printf("making %s: %d pictures of %d x %d ...\n", recipe.folder, recipe.count, recipe.width,
                recipe.height);
    std::fflush(stdout);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    if (recipe.linksTo) {
        const QString source = cache + QLatin1Char('/') + QLatin1String(recipe.linksTo);
        const QStringList pictures = QDir(source).entryList({QStringLiteral("IMG_*")}, QDir::Files, QDir::Name);
        if (pictures.isEmpty()) {
            std::fprintf(stderr, "%s is needed first\n", qPrintable(source));
            std::exit(1);
        }
        for (int i = 0; i < recipe.count; ++i) {
            const QString name = folder + QStringLiteral("/IMG_%1.jpg").arg(i + 1, 6, 10, QLatin1Char('0'));
            const QString picture = source + QLatin1Char('/') + pictures[i % pictures.size()];
            if (::link(QFile::encodeName(picture).constData(), QFile::encodeName(name).constData()) != 0) {
                std::fprintf(stderr, "cannot link %s\n", qPrintable(name));
                std::exit(1);
            }
        }
    }
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < recipe.count; i = next++) {
            const QImage picture = scene(recipe.width, recipe.height, std::uint64_t(i) + 1000 * recipe.width);
            const QString name = folder + QStringLiteral("/IMG_%1.%2").arg(i + 1, 5, 10, QLatin1Char('0'))
                                              .arg(recipe.bitmap ? QStringLiteral("bmp") : QStringLiteral("jpg"));
            if (recipe.bitmap)
                writeBmp(name, picture);
            else
                writeJpeg(name, picture, kQuality, false);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; !recipe.linksTo && t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();

    QFile stamp(folder + QStringLiteral("/.recipe"));
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(stampText(recipe).toLatin1()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(stamp.fileName()));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_bench_pictures <cache folder> [folder name ...]\n");
        return 2;
    }
    const QString cache = QString::fromLocal8Bit(argv[1]);
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);
    try {
        for (const Recipe& recipe : kRecipes) {
            if (wanted.isEmpty() || wanted.contains(QString::fromLatin1(recipe.folder)))
                make(cache, recipe);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
