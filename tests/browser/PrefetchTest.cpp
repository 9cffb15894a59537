// Loading pictures ahead of the grid build on worker threads: the pool on its
// own, and the build that uses it, which must show exactly what loading each
// picture when the build reaches it shows.

#include "browser/ThumbnailBrowser.h"
#include "grid/GridLayout.h"
#include "controls/TBreakDlg.h"
#include "browser/TFileListWin.h"
#include "grid/ThumbnailPrefetcher.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "support/MainWindowTest.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::vector<ThumbnailRequest> numberedRequests(int count)
{
    std::vector<ThumbnailRequest> requests;
    for (int i = 0; i < count; ++i)
        requests.push_back(ThumbnailRequest{QString::number(i), QStringLiteral("/nowhere/"), {}, {}, 132});
    return requests;
}

// The threads of this process.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A loaded picture that tells which request it answers.
ThumbnailPicture answer(const ThumbnailRequest& request)
{
    ThumbnailPicture picture;
    picture.request = request;
    picture.status = LoadStatus::Loaded;
    const int number = request.fileName.toInt();
    picture.fullSize = QSize(number + 1, 2 * number + 1);
    return picture;
}

// Some work that takes longer for some requests than for others, so workers
// finish out of order.
void busyFor(int index)
{
    volatile double sink = 0;
    for (int i = 0; i < (index * 7919 % 13) * 20000; ++i)
        sink = sink + std::sqrt(double(i));
}

// ---------------------------------------------------------------------------
// The pool

struct PoolShape {
    int workers;
    int ahead;
    std::chrono::nanoseconds gather{0};  // what take() may wait for more results
};

void PrintTo(const PoolShape& shape, std::ostream* os)
{
    *os << shape.workers << " workers, " << shape.ahead << " ahead, gathering "
        << std::chrono::duration_cast<std::chrono::microseconds>(shape.gather).count() << " us";
}

class PrefetchPool : public ::testing::TestWithParam<PoolShape> {};

TEST_P(PrefetchPool, GivesEveryResultOnceAndInOrder)
{
    const PoolShape shape = GetParam();
    constexpr int kCount = 40;
    std::mutex mutex;
    std::multiset<int> loaded;
    std::atomic<int> taken{0};
    std::atomic<int> furthest{0};  // the most a load started ahead of the requests taken
    ThumbnailPrefetcher pool(numberedRequests(kCount), shape.workers, shape.ahead,
                             [&](const ThumbnailRequest& request, ThumbnailScratch&) {
                                 const int index = request.fileName.toInt();
                                 const int distance = index - taken.load();
                                 int seen = furthest.load();
                                 while (distance > seen && !furthest.compare_exchange_weak(seen, distance)) {
                                 }
                                 {
                                     std::lock_guard lock(mutex);
                                     loaded.insert(index);
                                 }
                                 busyFor(index);
                                 return answer(request);
                             });
    for (int i = 0; i < kCount; ++i) {
        const ThumbnailPicture picture = pool.take(i, shape.gather);
        ++taken;
        EXPECT_EQ(picture.request.fileName, QString::number(i));
        EXPECT_EQ(picture.fullSize, QSize(i + 1, 2 * i + 1));
    }
    pool.stop();
    std::set<int> once(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded.size(), size_t(kCount));
    EXPECT_EQ(once.size(), size_t(kCount));
    // A request is started at most `ahead` places past the one being taken.
    EXPECT_LE(furthest.load(), shape.ahead);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrefetchPool,
                         ::testing::Values(PoolShape{0, 1}, PoolShape{1, 1}, PoolShape{1, 3}, PoolShape{2, 1},
                                           PoolShape{2, 4}, PoolShape{3, 2}, PoolShape{4, 8}, PoolShape{8, 3},
                                           PoolShape{1, 1, 5ms}, PoolShape{2, 8, 5ms}, PoolShape{3, 2, 100us},
                                           PoolShape{2, 32, 1s}));

// Gathering waits for the results after the one taken only as long as it
// is told to: a picture that takes for ever after it holds nothing up.
TEST(Prefetch, GatheringGivesUpOnSlowResultsAfterTheOneTaken)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    ThumbnailPrefetcher pool(numberedRequests(6), 2, 4, [&](const ThumbnailRequest& request, ThumbnailScratch&) {
        if (request.fileName != QStringLiteral("0")) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return released; });
        }
        return answer(request);
    });
    EXPECT_EQ(pool.take(0, 20ms).request.fileName, QStringLiteral("0"));
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(pool.take(i, 1h).request.fileName, QString::number(i));
}

TEST(Prefetch, WorkersWaitForTheBuildOnceTheyAreAheadFarEnough)
{
    std::atomic<int> started{0};
    ThumbnailPrefetcher pool(numberedRequests(20), 2, 3, [&](const ThumbnailRequest& request, ThumbnailScratch&) {
        ++started;
        return answer(request);
    });
    while (started.load() < 3)
        std::this_thread::yield();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(started.load(), 3);
    EXPECT_EQ(pool.take(0).request.fileName, QStringLiteral("0"));
    while (started.load() < 4)
        std::this_thread::yield();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(started.load(), 4);
}

TEST(Prefetch, WithoutWorkersTheTakingThreadLoads)
{
    const std::thread::id self = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    ThumbnailPrefetcher pool(numberedRequests(5), 0, 2, [&](const ThumbnailRequest& request, ThumbnailScratch&) {
        if (std::this_thread::get_id() != self)
            ++elsewhere;
        return answer(request);
    });
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pool.take(i).request.fileName, QString::number(i));
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST(Prefetch, StoppingStartsNothingMoreAndWaitsForTheLoadsUnderWay)
{
    constexpr int kTaken = 5;
    constexpr int kAhead = 4;
    std::mutex mutex;
    std::condition_variable opened;
    bool gateOpen = false;
    std::set<int> started;
    std::set<int> finished;
    ThumbnailPrefetcher pool(numberedRequests(30), 2, kAhead, [&](const ThumbnailRequest& request, ThumbnailScratch&) {
        const int index = request.fileName.toInt();
        std::unique_lock lock(mutex);
        started.insert(index);
        if (index >= kTaken)
            opened.wait(lock, [&] { return gateOpen; });
        finished.insert(index);
        return answer(request);
    });
    for (int i = 0; i < kTaken; ++i)
        pool.take(i);
    // Both workers are held inside a load when the build stops.
    for (;;) {
        std::lock_guard lock(mutex);
        if (started.size() >= size_t(kTaken + 2))
            break;
    }
    std::thread opener([&] {
        std::this_thread::sleep_for(30ms);
        std::lock_guard lock(mutex);
        gateOpen = true;
        opened.notify_all();
    });
    pool.stop();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(started, finished);  // nothing was still loading when stop() returned
        EXPECT_LE(*started.rbegin(), kTaken + kAhead - 1);
    }
    opener.join();
    std::this_thread::sleep_for(20ms);
    std::lock_guard lock(mutex);
    EXPECT_EQ(started, finished);
    EXPECT_LE(started.size(), size_t(kTaken + kAhead));
}

// Starting threads costs as much as loading a few small pictures: the
// workers of one prefetcher run on threads that were there before it.
TEST(Prefetch, WorkersRunOnTheThreadsOfThePreviousPrefetcher)
{
    const auto threadsOf = [](int workers) {
        std::mutex mutex;
        std::set<QString> threads;  // by the system's thread id
        ThumbnailPrefetcher pool(numberedRequests(40), workers, 8, [&](const ThumbnailRequest& request, ThumbnailScratch&) {
            busyFor(request.fileName.toInt());
            const std::lock_guard lock(mutex);
            threads.insert(QString::number(gettid()));
            return answer(request);
        });
        for (int i = 0; i < pool.count(); ++i)
            pool.take(i);
        pool.stop();
        return threads;
    };
    const QString caller = QString::number(gettid());
    EXPECT_FALSE(threadsOf(2).count(caller));
    const QStringList existing = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (int round = 0; round < 3; ++round) {
        const std::set<QString> next = threadsOf(2);
        EXPECT_FALSE(next.empty());
        EXPECT_FALSE(next.count(caller));
        for (const QString& thread : next)
            EXPECT_TRUE(existing.contains(thread)) << "round " << round << ": new thread " << thread.toStdString();
    }
}

TEST(Prefetch, AFailedLoadArrivesWithItsRequestOnly)
{
    ThumbnailPrefetcher pool(numberedRequests(10), 2, 4, [](const ThumbnailRequest& request, ThumbnailScratch&) {
        if (request.fileName == QLatin1String("5"))
            throw std::runtime_error("cannot read 5");
        return answer(request);
    });
    for (int i = 0; i < 10; ++i) {
        const ThumbnailPicture picture = pool.take(i);
        EXPECT_EQ(picture.request.fileName, QString::number(i));
        if (i != 5) {
            EXPECT_FALSE(picture.error) << i;
            continue;
        }
        ASSERT_TRUE(picture.error);
        try {
            std::rethrow_exception(picture.error);
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "cannot read 5");
        }
    }
}

TEST(Prefetch, ResultsAreTakenInOrder)
{
    ThumbnailPrefetcher pool(numberedRequests(4), 2, 2, [](const ThumbnailRequest& request, ThumbnailScratch&) {
        return answer(request);
    });
    EXPECT_THROW(pool.take(1), std::logic_error);
    pool.take(0);
    EXPECT_THROW(pool.take(0), std::logic_error);
    pool.take(1);
}

// ---------------------------------------------------------------------------
// The grid build with the pool

// Colours that change by at most about one level a pixel, as in most photos.
QImage smooth(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = uchar(128 + 100 * std::sin(x / 97.0 + seed));
            row[3 * x + 1] = uchar(128 + 100 * std::cos(y / 83.0));
            row[3 * x + 2] = uchar((seed * 70) % 256);
        }
    }
    return image;
}

QImage paletteBitmap(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(250, 250, 250)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x / 8 + y / 8) % 4));
    return image;
}

double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double total = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 3; ++i)
            total += std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i]));
    return total / (double(x.width()) * x.height() * 3);
}

class PrefetchBuild : public MainWindowTest {
protected:
    void jpeg(const QString& name, int width, int height, int seed = 1, bool progressive = false) const
    {
        writeJpeg(pictures.file(name), smooth(width, height, seed), 90, progressive);
    }

    QString numbered(int n) const { return QStringLiteral("p%1.jpg").arg(n, 2, 10, QLatin1Char('0')); }

    void numberedPictures(int count)
    {
        for (int n = 1; n <= count; ++n)
            jpeg(numbered(n), 48 + n, 36, n);
    }

    // Runs `step` every time the build lets events through.
    void duringBuild(std::function<void(TBreakDlg&)> step)
    {
        // Acting at a given picture needs the progress shown after every one.
        main->build.progressInterval = std::chrono::nanoseconds(0);
        auto* timer = new QTimer(main.get());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, main.get(), [this, step] {
            if (auto* progress = main->findChild<TBreakDlg*>(QStringLiteral("BreakDlg")))
                step(*progress);
        });
        timer->start();
    }

    QStringList otherNames() const
    {
        QStringList names;
        for (int row = 0; row < fileList.ListBox1->count(); ++row)
            names << fileList.ListBox1->item(row)->text();
        return names;
    }
};

// The build shows, file by file, what PicLoadFile (which loads each picture
// whole, one at a time) finds: the same cells in the same order with the same
// texts and sizes, the same pictures in them, the same boxes in the same order.
TEST_F(PrefetchBuild, ShowsWhatLoadingEachPictureInTurnShows)
{
    jpeg(QStringLiteral("a01.jpg"), 640, 480, 1);
    jpeg(QStringLiteral("a02.JPG"), 333, 777, 2, true);
    writeBmp(pictures.file(QStringLiteral("a03.bmp")), smooth(160, 120, 3));
    pictures.write(QStringLiteral("a04.bmp"), "this is text");
    jpeg(QStringLiteral("a05.jpeg"), 20, 30, 5);
    pictures.write(QStringLiteral("a06.txt"), "notes");
    pictures.write(QStringLiteral("a07.jpg"), QByteArray(700, '\x33'));
    EXPECT_TRUE(paletteBitmap(90, 60).save(pictures.file(QStringLiteral("a08.bmp")), "BMP"));
    jpeg(QStringLiteral("a09.jpg"), 1200, 900, 9);
    jpeg(QStringLiteral("a10.jpg"), 300, 300, 10);
    pictures.write(QStringLiteral("a11.jpg"));
    jpeg(QStringLiteral("a12.jpg"), 2000, 40, 12);
    jpeg(QStringLiteral("a13.jpg"), 90, 60, 13);
    pictures.write(QStringLiteral("readme"), "text");
    jpeg(QStringLiteral("a14.jpg"), 500, 400, 14);

    // Prepared thumbnails for some of them, one of them broken.
    TempFolder thumbs;
    writeBmp(thumbs.file(QStringLiteral("s_a09.bmp")), smooth(40, 30, 20));
    writeJpeg(thumbs.file(QStringLiteral("s_a10.jpg")), smooth(30, 60, 21), 90, false);
    thumbs.write(QStringLiteral("s_a13.jpg"), "broken");
    writeJpeg(thumbs.file(QStringLiteral("s_a14.jpeg")), smooth(64, 64, 22), 90, false);
    main->folder.ThumbDir = thumbs.path();
    main->folder.ThumbPrefix = QStringLiteral("s_");

    // What loading each listed file in turn gives.
    ImageList list;
    main->browser->SortImageList(list);
    struct Expected {
        QString name;
        QString pixelSize;
        QImage bitmap;
    };
    std::vector<Expected> expected;
    QStringList expectedOthers;
    for (int i = 0; i < 4; ++i)
        dialogs.answer(Dialogs::Answer::Ok);
    for (const AList& record : list) {
        Picture picture;
        QString pixelSize;
        if (!main->browser->PicLoadFile(picture, record.Name, pixelSize)) {
            expectedOthers << record.Name;
            continue;
        }
        expected.push_back({record.Name, pixelSize,
                            picture.scaled(fittedPictureSize(picture.size(), main->look.ImageSize))});
    }
    const QStringList expectedBoxes = dialogs.messageTexts();
    ASSERT_EQ(expectedBoxes.size(), 4);
    dialogs.clear();

    for (int i = 0; i < 4; ++i)
        dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);

    EXPECT_EQ(dialogs.messageTexts(), expectedBoxes);
    EXPECT_EQ(otherNames(), expectedOthers);
    ASSERT_EQ(main->shown.count(), int(expected.size()));
    QStringList names;
    for (const Expected& e : expected)
        names << e.name;
    EXPECT_EQ(shownNames(), names);
    for (int n = 1; n <= main->shown.count(); ++n) {
        const ThumbCell& cell = main->shown.cell(n);
        const Expected& e = expected[size_t(n - 1)];
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(cell.LabelName, e.name);
        EXPECT_EQ(cell.Labeldpi, e.pixelSize);
        EXPECT_EQ(cell.picture.size(), e.bitmap.size());
        ASSERT_EQ(cell.bitmap.size(), e.bitmap.size());
        // Three bytes a pixel, whatever the file was.
        EXPECT_EQ(cell.bitmap.format(), QImage::Format_RGB888);
        if (e.name.endsWith(QLatin1String(".bmp")) || e.name == QLatin1String("a09.jpg"))
            EXPECT_EQ(cell.bitmap.image(), e.bitmap.convertToFormat(QImage::Format_RGB888));  // bitmaps: exactly
        else
            EXPECT_LT(meanDifference(cell.bitmap.image(), e.bitmap), 3.0);
    }
    EXPECT_FALSE(main->build.Busy);
}

struct InterruptCase {
    int after;
};

void PrintTo(const InterruptCase& c, std::ostream* os)
{
    *os << "after picture " << c.after;
}

class PrefetchInterrupt : public PrefetchBuild, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(PrefetchInterrupt, LeavesExactlyThePicturesBeforeAndNoWorker)
{
    const int k = GetParam().after;
    numberedPictures(16);
    // Worker threads stay for the next build once a build has made them.
    main->DisplayImage(1);
    const int threadsBefore = threadCount();
    int clicks = 0;
    duringBuild([&](TBreakDlg& progress) {
        if (progress.FileNm->text() == numbered(k + 1) && progress.isVisible()) {
            progress.Button1->click();
            ++clicks;
        }
    });
    dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(main->shown.count(), k);
    EXPECT_EQ(fileList.FileList->count(), k);
    EXPECT_EQ(dialogs.messageTexts(), QStringList({"処理は中断されました"}));
    EXPECT_FALSE(main->build.Busy);
    // No thread is left behind by the workers that loaded ahead.
    EXPECT_LE(threadCount(), threadsBefore);
}

INSTANTIATE_TEST_SUITE_P(Points, PrefetchInterrupt,
                         ::testing::Values(InterruptCase{1}, InterruptCase{4}, InterruptCase{9}, InterruptCase{15}));

// A picture that can no longer be read when the pool gets to it (far beyond
// what may be loaded ahead of the first picture) ends the build only when the
// build reaches it, with the standard error box naming it.
TEST_F(PrefetchBuild, AReadErrorAheadIsReportedWhenTheBuildReachesIt)
{
    numberedPictures(14);
    const QString gone = numbered(12);
    QStringList seen;
    duringBuild([&](TBreakDlg& progress) {
        const QString file = progress.FileNm->text();
        if (!file.isEmpty() && (seen.isEmpty() || seen.back() != file))
            seen << file;
        if (file == numbered(1))
            QFile::remove(pictures.file(gone));
    });
    dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);

    EXPECT_EQ(main->shown.count(), 11);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.back(), numbered(11));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const auto box = dialogs.messages().front();
    EXPECT_EQ(box.icon, Dialogs::Icon::Error);
    EXPECT_TRUE(box.text.contains(gone)) << box.text.toStdString();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(main->build.Busy);
    EXPECT_EQ(main->shown.SelectedThumb(), 0);
}

// A picture replaced after it may have been loaded ahead shows as it is when
// the build reaches it.
TEST_F(PrefetchBuild, APictureChangedMeanwhileShowsItsNewContent)
{
    numberedPictures(6);
    bool replaced = false;
    duringBuild([&](TBreakDlg& progress) {
        if (!replaced && progress.FileNm->text() == numbered(1)) {
            writeJpeg(pictures.file(numbered(3)), smooth(30, 60, 7), 90, false);
            pictures.write(numbered(4), "now broken");
            replaced = true;
        }
    });
    dialogs.answer(Dialogs::Answer::Ok);
    main->DisplayImage(1);

    ASSERT_TRUE(replaced);
    EXPECT_EQ(shownNames(), QStringList({numbered(1), numbered(2), numbered(3), numbered(5), numbered(6)}));
    EXPECT_EQ(main->shown.cell(3).Labeldpi, QStringLiteral("30×60(ﾋﾟｸｾﾙ)"));
    EXPECT_EQ(main->shown.cell(3).bitmap.size(), fittedPictureSize(QSize(30, 60), main->look.ImageSize));
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList({QStringLiteral("ファイル") + numbered(4) + QStringLiteral("は展開できない形式でした。")}));
}

} // namespace
