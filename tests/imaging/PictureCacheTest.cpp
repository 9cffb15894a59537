// The cache of decoded pictures the viewers and the slide show share: what
// is decoded ahead, once, and handed out only while its file is unchanged.

#include "imaging/JpegEncoder.h"
#include "imaging/MemoryBudget.h"
#include "imaging/PictureCache.h"
#include "imaging/PictureFileErrors.h"

#include "support/DeclaredSizeJpeg.h"
#include "support/RecordedDecodes.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

using DecodeEnd = PictureCache::DecodeEnd;
using Want = PictureCache::Want;

namespace {

using Decode = RecordedDecode;

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cache.setObserver([this](const QString& path, DecodeEnd end, bool onWorker) {
            std::lock_guard lock(mutex);
            decodes.push_back({QFileInfo(path).fileName(), end, onWorker});
        });
    }

    QString picture(const QString& name, QSize size, QColor colour = Qt::darkGreen) const
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        writeJpeg(folder.file(name), image, 90, false);
        return folder.file(name);
    }

    std::vector<Decode> seen()
    {
        std::lock_guard lock(mutex);
        return decodes;
    }

    TempFolder folder;
    // One picture at a time, so the order of the decodes is known.
    PictureCache cache{{}, 1};
    std::mutex mutex;
    std::vector<Decode> decodes;
};

TEST_F(PictureCacheTest, APictureHeldAheadIsDecodedOnceAndThenLoadedWithoutDecoding)
{
    const QString a = picture(QStringLiteral("a.jpg"), QSize(40, 30));
    PictureCache::Hold oneViewer = cache.hold(a, Want::Ahead);
    PictureCache::Hold otherViewer = cache.hold(a, Want::Ahead);
    cache.waitUntilIdle();
    EXPECT_TRUE(oneViewer.ready());
    EXPECT_EQ(seen(), (std::vector<Decode>{{"a.jpg", DecodeEnd::Ready, true}}));

    const PictureCache::Hold shown = cache.load(a);
    const PictureCache::Hold shownAgain = cache.load(a);
    EXPECT_EQ(shown.picture().size(), QSize(40, 30));
    EXPECT_TRUE(nearColour(shown.picture().image().pixelColor(20, 15), QColor(Qt::darkGreen)));
    EXPECT_EQ(shownAgain.picture().size(), QSize(40, 30));
    EXPECT_EQ(cache.statistics().served, 2);
    EXPECT_EQ(cache.statistics().decodedOnLoad, 0);
    EXPECT_EQ(seen().size(), 1u);

    // A picture nobody held ahead is decoded by the load; held ahead
    // afterwards, it is there already.
    const QString b = picture(QStringLiteral("b.jpg"), QSize(8, 6));
    const PictureCache::Hold shownB = cache.load(b);
    const PictureCache::Hold aheadB = cache.hold(b, Want::Ahead);
    cache.waitUntilIdle();
    EXPECT_EQ(shownB.picture().size(), QSize(8, 6));
    EXPECT_EQ(seen(), (std::vector<Decode>{{"a.jpg", DecodeEnd::Ready, true}, {"b.jpg", DecodeEnd::Ready, false}}));
}

// A file that changed after its picture was decoded ahead is loaded as it
// is now, or not at all, as loading it without the cache would.
TEST_F(PictureCacheTest, AChangedFileIsNeverHandedOutAsItWas)
{
    enum class Change { Rewritten, Deleted, Damaged };
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"rewritten with another picture", Change::Rewritten},
        {"deleted", Change::Deleted},
        {"damaged", Change::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureCache fresh;
        const QString path = picture(QStringLiteral("c.jpg"), QSize(40, 30));
        PictureCache::Hold ahead = fresh.hold(path, Want::Ahead);
        fresh.waitUntilIdle();
        ASSERT_TRUE(ahead.ready());

        const QDateTime later = QFileInfo(path).lastModified().addSecs(10);
        switch (c.change) {
        case Change::Rewritten: {
            picture(QStringLiteral("c.jpg"), QSize(80, 60), Qt::red);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
            break;
        }
        case Change::Deleted:
            ASSERT_TRUE(QFile::remove(path));
            break;
        case Change::Damaged: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("no picture any more");
            ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
            break;
        }
        }

        switch (c.change) {
        case Change::Rewritten: {
            const PictureCache::Hold shown = fresh.load(path);
            EXPECT_EQ(shown.picture().size(), QSize(80, 60));
            EXPECT_TRUE(nearColour(shown.picture().image().pixelColor(40, 30), QColor(Qt::red)));
            break;
        }
        case Change::Deleted:
            EXPECT_THROW(fresh.load(path), FileReadError);
            break;
        case Change::Damaged:
            EXPECT_THROW(fresh.load(path), NotDecodableError);
            break;
        }
        EXPECT_EQ(fresh.statistics().served, 0);
        EXPECT_EQ(fresh.statistics().decodedOnLoad, 1);
    }
}

// Holds a worker where stop() is called (in a hook of the cache) until the
// test lets it go.
struct Gate {
    std::promise<void> entered;
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();

    void stop()
    {
        entered.set_value();
        opened.wait();
    }
    // A hook that stops the worker before it decodes `path`.
    std::function<void(const QString&)> before(const QString& path)
    {
        return [this, path](const QString& decoded) {
            if (decoded == path)
                stop();
        };
    }
    void waitUntilStopped() { entered.get_future().wait(); }
    void letGo() { open.set_value(); }
};

TEST_F(PictureCacheTest, LettingGoCancelsTheDecodeUnderWayAndDropsTheOnesWaiting)
{
    const QString a = picture(QStringLiteral("a.jpg"), QSize(400, 300));
    const QString b = picture(QStringLiteral("b.jpg"), QSize(40, 30));
    Gate gate;
    cache.setBeforeDecode(gate.before(a));
    PictureCache::Hold aheadA = cache.hold(a, Want::Ahead);
    PictureCache::Hold aheadB = cache.hold(b, Want::Ahead);
    gate.waitUntilStopped();   // a is under way, b waits for it

    aheadB = {};
    aheadA = {};
    gate.letGo();
    cache.waitUntilIdle();

    EXPECT_EQ(seen(), (std::vector<Decode>{{"a.jpg", DecodeEnd::Cancelled, true}}));
    EXPECT_EQ(cache.statistics().cancelledAhead, 1);
    EXPECT_EQ(cache.statistics().decodedAhead, 0);
    EXPECT_EQ(cache.statistics().aheadBytes, 0);

    // Wanted again, it is decoded again.
    const PictureCache::Hold shown = cache.load(a);
    EXPECT_EQ(shown.picture().size(), QSize(400, 300));
}

TEST_F(PictureCacheTest, ALoadWaitsForTheDecodeUnderWayInsteadOfRepeatingIt)
{
    const QString a = picture(QStringLiteral("a.jpg"), QSize(400, 300));
    std::promise<void> entered;
    cache.setBeforeDecode([this, &entered](const QString&) {
        entered.set_value();
        // Goes on once the load below waits for it.
        while (cache.statistics().awaited == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    PictureCache::Hold ahead = cache.hold(a, Want::Ahead);
    entered.get_future().wait();

    const PictureCache::Hold shown = cache.load(a);
    EXPECT_EQ(shown.picture().size(), QSize(400, 300));
    EXPECT_EQ(cache.statistics().awaited, 1);
    EXPECT_EQ(cache.statistics().decodedOnLoad, 0);
    EXPECT_EQ(seen(), (std::vector<Decode>{{"a.jpg", DecodeEnd::Ready, true}}));
}

// With two workers two pictures are decoded at once: the first waits
// until the second has started.
TEST_F(PictureCacheTest, TwoWorkersDecodeTwoPicturesAtATime)
{
    PictureCache two({}, 2);
    const QString a = picture(QStringLiteral("a.jpg"), QSize(40, 30));
    const QString b = picture(QStringLiteral("b.jpg"), QSize(40, 30));
    std::promise<void> bStarted;
    std::shared_future<void> started = bStarted.get_future().share();
    std::atomic<bool> together{false};
    two.setBeforeDecode([&](const QString& path) {
        if (path == a)
            together = started.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        else
            bStarted.set_value();
    });
    PictureCache::Hold holdA = two.hold(a, Want::Ahead);
    PictureCache::Hold holdB = two.hold(b, Want::Ahead);
    two.waitUntilIdle();
    EXPECT_TRUE(together);
    EXPECT_TRUE(holdA.ready());
    EXPECT_TRUE(holdB.ready());
}

// While a window waits for one picture, the other decodes pause: the small
// picture, which would be done first, is done after the one waited for.
TEST_F(PictureCacheTest, ThePictureAWindowWaitsForIsDecodedFirst)
{
    PictureCache two({}, 2);
    std::vector<Decode> ended;
    std::mutex endedMutex;
    two.setObserver([&](const QString& path, DecodeEnd end, bool onWorker) {
        std::lock_guard lock(endedMutex);
        ended.push_back({QFileInfo(path).fileName(), end, onWorker});
    });
    const QString large = picture(QStringLiteral("large.jpg"), QSize(1600, 1200));
    const QString small = picture(QStringLiteral("small.jpg"), QSize(200, 150));
    std::atomic<int> entered{0};
    two.setBeforeDecode([&](const QString&) {
        ++entered;
        while (two.statistics().awaited == 0)   // both start once the load waits
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    PictureCache::Hold aheadLarge = two.hold(large, Want::Ahead);
    PictureCache::Hold aheadSmall = two.hold(small, Want::Ahead);
    while (entered < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const PictureCache::Hold shown = two.load(large);
    two.waitUntilIdle();
    EXPECT_EQ(shown.picture().size(), QSize(1600, 1200));
    std::lock_guard lock(endedMutex);
    EXPECT_EQ(ended, (std::vector<Decode>{{"large.jpg", DecodeEnd::Ready, true},
                                          {"small.jpg", DecodeEnd::Ready, true}}));
}

// 20000 x 15000 pixels need 900 MB: more than pictures decoded ahead may
// take, whatever the memory of the machine.
TEST_F(PictureCacheTest, APictureTooLargeForTheRoomAheadIsNeverDecodedAhead)
{
    const QString huge = folder.write(QStringLiteral("huge.jpg"), jpegDeclaring(QSize(20000, 15000), 200'000));
    const QString small = picture(QStringLiteral("small.jpg"), QSize(40, 30));
    PictureCache::Hold aheadHuge = cache.hold(huge, Want::Ahead);
    PictureCache::Hold aheadSmall = cache.hold(small, Want::Ahead);
    cache.waitUntilIdle();

    EXPECT_FALSE(aheadHuge.ready());
    EXPECT_TRUE(aheadSmall.ready());
    EXPECT_EQ(seen(), (std::vector<Decode>{{"huge.jpg", DecodeEnd::Refused, true},
                                           {"small.jpg", DecodeEnd::Ready, true}}));
    EXPECT_EQ(cache.statistics().refusedAhead, 1);
    EXPECT_EQ(cache.statistics().aheadBytes, 40 * 30 * 3);   // rows of 120 bytes: no padding

    // Decoding ahead switched off: nothing is held ahead at all.
    cache.setDecodingAhead(false);
    const QString other = picture(QStringLiteral("other.jpg"), QSize(40, 30));
    EXPECT_TRUE(cache.hold(other, Want::Ahead).isNull());
    cache.waitUntilIdle();
    EXPECT_EQ(seen().size(), 2u);
}

// The slide show's next picture is decoded whatever room it takes; once the
// show lets go of it and only a viewer's hold ahead is left, it stays only
// while it fits in the room of pictures held ahead, as a picture no longer
// shown does.
TEST_F(PictureCacheTest, ThePictureTheShowLetGoOfStaysAheadOnlyWhereItFits)
{
    for (const bool roomLeft : {true, false}) {
        SCOPED_TRACE(roomLeft ? "room left" : "no room left");
        const QString next = picture(QStringLiteral("next.jpg"), QSize(64, 48));
        PictureCache::Hold shown = cache.holdNext(next, [](const PictureCache::Outcome&) {});
        cache.waitUntilIdle();
        ASSERT_TRUE(shown.ready());
        PictureCache::Hold ahead = cache.hold(next, Want::Ahead);
        ASSERT_TRUE(ahead.ready());

        // Loads elsewhere take all the memory there is: no room ahead.
        PictureMemoryReservation elsewhere(roomLeft ? 0 : std::int64_t(1) << 60);
        const std::int64_t refusedBefore = cache.statistics().refusedAhead;
        shown = {};
        EXPECT_EQ(ahead.ready(), roomLeft);
        EXPECT_EQ(cache.statistics().refusedAhead, refusedBefore + (roomLeft ? 0 : 1));
        EXPECT_EQ(cache.statistics().aheadBytes, roomLeft ? 64 * 48 * 3 : 0);
        ahead = {};
        QCoreApplication::sendPostedEvents();
    }
}

// The same when the show lets go of its next picture while the picture is
// being decoded for it.
TEST_F(PictureCacheTest, ThePictureTheShowLetGoOfDuringItsDecodeStaysAheadOnlyWhereItFits)
{
    for (const bool roomLeft : {true, false}) {
        SCOPED_TRACE(roomLeft ? "room left" : "no room left");
        const QString next = picture(QStringLiteral("next.jpg"), QSize(64, 48));
        Gate gate;
        cache.setObserver([&gate](const QString&, DecodeEnd, bool) { gate.stop(); });
        PictureCache::Hold shown = cache.holdNext(next, [](const PictureCache::Outcome&) {});
        gate.waitUntilStopped();   // decoded, not yet handed to the cache
        PictureCache::Hold ahead = cache.hold(next, Want::Ahead);
        PictureMemoryReservation elsewhere(roomLeft ? 0 : std::int64_t(1) << 60);
        shown = {};
        gate.letGo();
        cache.waitUntilIdle();

        EXPECT_EQ(ahead.ready(), roomLeft);
        EXPECT_EQ(cache.statistics().aheadBytes, roomLeft ? 64 * 48 * 3 : 0);
        ahead = {};
        QCoreApplication::sendPostedEvents();
    }
}

// The slide show's next picture goes before the pictures held ahead, and
// its window hears how it turned out.
TEST_F(PictureCacheTest, ThePictureShownNextIsDecodedFirstAndItsWindowIsTold)
{
    const QString first = picture(QStringLiteral("first.jpg"), QSize(40, 30));
    const QString ahead = picture(QStringLiteral("ahead.jpg"), QSize(40, 30));
    const QString next = picture(QStringLiteral("next.jpg"), QSize(64, 48));
    const QString broken = folder.write(QStringLiteral("broken.jpg"), "no picture");
    Gate gate;
    cache.setBeforeDecode(gate.before(first));
    PictureCache::Hold holdFirst = cache.hold(first, Want::Ahead);
    gate.waitUntilStopped();
    PictureCache::Hold holdAhead = cache.hold(ahead, Want::Ahead);
    std::vector<PictureCache::Outcome> told;
    PictureCache::Hold holdNext =
        cache.holdNext(next, [&told](const PictureCache::Outcome& outcome) { told.push_back(outcome); });
    PictureCache::Hold holdBroken =
        cache.holdNext(broken, [&told](const PictureCache::Outcome& outcome) { told.push_back(outcome); });
    gate.letGo();
    cache.waitUntilIdle();

    EXPECT_EQ(seen(), (std::vector<Decode>{{"first.jpg", DecodeEnd::Ready, true},
                                           {"next.jpg", DecodeEnd::Ready, true},
                                           {"broken.jpg", DecodeEnd::Failed, true},
                                           {"ahead.jpg", DecodeEnd::Ready, true}}));
    EXPECT_TRUE(told.empty());   // told on the cache's thread, through its events
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[0].ready);
    EXPECT_FALSE(told[1].ready);
    EXPECT_EQ(told[1].message, QStringLiteral("ファイルbroken.jpgは展開できない形式でした。"));
    EXPECT_EQ(holdNext.picture().size(), QSize(64, 48));

    // A hold let go of before its notice arrives hears nothing.
    const QString late = picture(QStringLiteral("late.jpg"), QSize(4, 4));
    bool heard = false;
    PictureCache::Hold holdLate = cache.holdNext(late, [&heard](const PictureCache::Outcome&) { heard = true; });
    cache.waitUntilIdle();
    holdLate = {};
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(heard);
}

} // namespace
