// Listing and sorting a folder of 10,000 files.
//
// Two folders are made once in a temporary folder:
//  * "ties": many records share a key.  Half of the names are case variants
//    of 20 names (250 each, equal when compared without case), the rest are
//    Japanese and mixed-case Latin names; 50 distinct sizes and 30 distinct
//    times.  The sort has to work out the order among equal keys here.
//  * "distinct": every name, size and time differs.
// The files are sparse (ftruncate), so the sizes cost no disk.

#include "grid/FolderListing.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 10000;
constexpr time_t kBaseTime = 1433160000; // 2015-06-01

enum Kind { Ties = 0, Distinct = 1 };

void makeFile(const QString& path, off_t size, time_t modified)
{
    const int fd = open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, size) != 0) {
        std::perror("cannot make a bench file");
        std::exit(1);
    }
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    futimens(fd, times);
    close(fd);
}

// "photoNN.jpg" with the letters' case taken from the bits of `variant`.
QString caseVariant(int group, int variant)
{
    QString name = QStringLiteral("photo%1.jpg").arg(group, 2, 10, QLatin1Char('0'));
    int bit = 0;
    for (QChar& c : name)
        if (c.isLetter() && (variant >> bit++ & 1))
            c = c.toUpper();
    return name;
}

QString makeFolder(QTemporaryDir& dir, Kind kind)
{
    const QString folder = dir.path() + QLatin1Char('/');
    for (int i = 0; i < kFiles; ++i) {
        const int scrambled = int((int64_t(i) * 7919) % 10007); // distinct for i < 10007
        QString name;
        off_t size;
        time_t modified;
        if (kind == Ties) {
            if (i < kFiles / 2) {
                name = caseVariant(i % 20, i / 20);
            } else {
                static const char* const stems[] = {"写真_", "しゃしん_", "Img_", "IMG_", "画像"};
                name = QString::fromUtf8(stems[i % 5]) + QString::number(scrambled) +
                       QStringLiteral(".JPG");
            }
            size = off_t(scrambled % 50) * 1024;
            modified = kBaseTime + (scrambled % 30) * 2;
        } else {
            name = QStringLiteral("%1_%2.jpg")
                       .arg(i % 2 ? QStringLiteral("File") : QStringLiteral("file"))
                       .arg(scrambled, 5, 10, QLatin1Char('0'));
            size = off_t(scrambled) + 1;
            modified = kBaseTime + time_t(scrambled) * 2;
        }
        makeFile(folder + name, size, modified);
    }
    return folder;
}

const QString& folder(Kind kind)
{
    static QTemporaryDir dirs[2];
    static const QString paths[2] = {makeFolder(dirs[Ties], Ties),
                                     makeFolder(dirs[Distinct], Distinct)};
    return paths[kind];
}

void setLabel(benchmark::State& state, Kind kind, int type = -1, int asc = 0)
{
    static const char* const keys[] = {"name", "size", "time"};
    std::string label = kind == Ties ? "ties" : "distinct";
    if (type >= 0)
        label += std::string(" ") + keys[type] + (asc ? " desc" : " asc");
    state.SetLabel(label);
}

void BM_List(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const QString& path = folder(kind);
    for (auto _ : state) {
        ImageList list = listFolder(path);
        if (list.size() != size_t(kFiles))
            state.SkipWithError("wrong file count");
        benchmark::DoNotOptimize(list.data());
    }
    setLabel(state, kind);
}

void BM_ListAndSort(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int type = int(state.range(1));
    const int asc = int(state.range(2));
    const QString& path = folder(kind);
    for (auto _ : state) {
        ImageList list = listFolder(path);
        sortListing(list, type, asc);
        benchmark::DoNotOptimize(list.data());
    }
    setLabel(state, kind, type, asc);
}

void BM_SortOnly(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int type = int(state.range(1));
    const int asc = int(state.range(2));
    const ImageList listed = listFolder(folder(kind));
    for (auto _ : state) {
        state.PauseTiming();
        ImageList list = listed;
        state.ResumeTiming();
        sortListing(list, type, asc);
        benchmark::DoNotOptimize(list.data());
    }
    setLabel(state, kind, type, asc);
}

void sortArguments(benchmark::internal::Benchmark* b)
{
    for (int kind : {Ties, Distinct})
        for (int type : {SortByName, SortBySize, SortByTime})
            for (int asc : {0, 1})
                b->Args({kind, type, asc});
}

BENCHMARK(BM_List)->Arg(Ties)->Arg(Distinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAndSort)->Apply(sortArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOnly)->Apply(sortArguments)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
