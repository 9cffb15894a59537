// Paging through pictures decoded ahead: the next and the previous picture
// are decoded on a worker while a viewer shows its picture, and paging shows
// the right picture, caption, number and plate whatever became of them.

#include "ViewerTestSupport.h"

#include "support/DeclaredSizeJpeg.h"
#include "support/RecordedDecodes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <ostream>

namespace {

using DecodeEnd = PictureCache::DecodeEnd;

using Decode = RecordedDecode;

// What a viewer shows: all that paging changes.
struct Shown {
    QString caption;
    int number;
    QSize picture;
    bool previous;
    bool next;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << s.caption.toStdString() << " #" << s.number << ' ' << s.picture.width() << 'x' << s.picture.height()
        << (s.previous ? " prev" : "") << (s.next ? " next" : "");
}

class ViewerPreloadTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        cache().setObserver([this](const QString& path, DecodeEnd end, bool onWorker) {
            std::lock_guard lock(mutex_);
            decodes_.push_back({QFileInfo(path).fileName(), end, onWorker});
        });
    }

    void TearDown() override
    {
        cache().setObserver({});
        cache().setBeforeDecode({});
        ViewerTest::TearDown();
    }

    PictureCache& cache() { return main->viewerCommands->pictures(); }

    // Lets the viewers hold their new neighbours (once their pictures are
    // painted) and waits until the worker has decoded them.
    void settlePreloads()
    {
        QCoreApplication::sendPostedEvents();
        cache().waitUntilIdle();
    }

    // The decodes since the last call.
    std::vector<Decode> decodes()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(decodes_, {});
    }
    // The same by file name: two workers end in either order.
    std::vector<Decode> decodesByName()
    {
        std::vector<Decode> all = decodes();
        std::sort(all.begin(), all.end(), [](const Decode& a, const Decode& b) { return a.file < b.file; });
        return all;
    }

    static Shown shown(const TViewer* viewer)
    {
        return {viewer->windowTitle(), viewer->pictureNumber(), viewer->Image1->picture().size(),
                viewer->PrevImage->isEnabled(), viewer->NextImage->isEnabled()};
    }

    void rewrite(const QString& name, QSize size)
    {
        const QDateTime before = QFileInfo(pictures.file(name)).lastModified();
        writeJpeg(pictures.file(name), solid(size, Qt::red), 90, false);
        QFile file(pictures.file(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(before.addSecs(10), QFileDevice::FileModificationTime));
    }

    void damage(const QString& name)
    {
        pictures.write(name, "no picture any more");
    }

private:
    std::mutex mutex_;
    std::vector<Decode> decodes_;
};

// p1.jpg ... are 40 x 30, 41 x 31, ... (buildNumbered).
TEST_F(ViewerPreloadTest, PagingShowsThePicturesDecodedAheadWithoutDecodingThem)
{
    buildNumbered(5);
    for (int n = 1; n <= 5; ++n)
        main->shown.cell(n).Labeldpi.clear();
    TViewer* viewer = open(2);
    ASSERT_TRUE(viewer);
    settlePreloads();
    // The opened picture is decoded as it opens, its neighbours on the
    // workers.
    EXPECT_EQ(decodesByName(), (std::vector<Decode>{{"p1.jpg", DecodeEnd::Ready, true},
                                                    {"p2.jpg", DecodeEnd::Ready, false},
                                                    {"p3.jpg", DecodeEnd::Ready, true}}));
    viewer->InCrement->trigger();

    const struct {
        QAction* TViewer::*page;
        Shown after;
        std::vector<Decode> ahead;   // decoded for the new neighbours
    } pages[] = {
        {&TViewer::NextImage, {"p3.jpg", 3, {42, 32}, true, true}, {{"p4.jpg", DecodeEnd::Ready, true}}},
        {&TViewer::NextImage, {"p4.jpg", 4, {43, 33}, true, true}, {{"p5.jpg", DecodeEnd::Ready, true}}},
        {&TViewer::NextImage, {"p5.jpg", 5, {44, 34}, true, false}, {}},
        // Backwards, the previous one comes first; p3 went when p5 was shown.
        {&TViewer::PrevImage, {"p4.jpg", 4, {43, 33}, true, true}, {{"p3.jpg", DecodeEnd::Ready, true}}},
        {&TViewer::PrevImage, {"p3.jpg", 3, {42, 32}, true, true}, {{"p2.jpg", DecodeEnd::Ready, true}}},
        {&TViewer::PrevImage, {"p2.jpg", 2, {41, 31}, true, true}, {{"p1.jpg", DecodeEnd::Ready, true}}},
        {&TViewer::PrevImage, {"p1.jpg", 1, {40, 30}, false, true}, {}},
    };
    int served = cache().statistics().served;
    for (const auto& page : pages) {
        SCOPED_TRACE(page.after.caption.toStdString());
        (viewer->*page.page)->trigger();
        EXPECT_EQ(shown(viewer), page.after);
        EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("100%"));
        EXPECT_EQ(viewer->Image1->size(), page.after.picture);
        const QSize size = page.after.picture;
        EXPECT_EQ(main->shown.cell(page.after.number).Labeldpi,
                  QStringLiteral("%1×%2(ﾋﾟｸｾﾙ)").arg(size.width()).arg(size.height()));
        EXPECT_EQ(cache().statistics().served, ++served);   // shown without decoding
        settlePreloads();
        EXPECT_EQ(decodes(), page.ahead);
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

// Paging faster than the worker decodes: a page waits for the decode under
// way or decodes the picture itself, and shows the right one either way.
TEST_F(ViewerPreloadTest, PagingFasterThanTheWorkerShowsEveryPictureInTurn)
{
    buildNumbered(6);
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    focus(viewer);
    for (int n = 2; n <= 6; ++n) {
        QTest::keyClick(viewer, Qt::Key_F2);
        EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p%1.jpg").arg(n), n, QSize(39 + n, 29 + n), true, n < 6}));
    }
    for (int n = 5; n >= 1; --n) {
        QTest::keyClick(viewer, Qt::Key_F3);
        EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p%1.jpg").arg(n), n, QSize(39 + n, 29 + n), n > 1, true}));
    }
    settlePreloads();
    // Every picture shown was decoded once for it, on the worker or by the
    // page, and nothing failed.
    for (const Decode& decode : decodes())
        EXPECT_NE(decode.end, DecodeEnd::Failed) << decode.file.toStdString();
    const PictureCache::Statistics done = cache().statistics();
    EXPECT_EQ(done.served + done.awaited + done.decodedOnLoad, 11);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ViewerPreloadTest, PagingAwayCancelsAPreloadAndPagingBackShowsThePicture)
{
    buildNumbered(4);
    // p3 waits until the test lets it go; p1 until the page waits for it.
    std::promise<void> p3Entered;
    std::promise<void> p1Entered;
    std::promise<void> open3;
    std::shared_future<void> opened3 = open3.get_future().share();
    cache().setBeforeDecode([&](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        if (name == QLatin1String("p3.jpg")) {
            p3Entered.set_value();
            opened3.wait();
        } else if (name == QLatin1String("p1.jpg")) {
            p1Entered.set_value();
            while (cache().statistics().awaited == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    TViewer* viewer = open(2);
    ASSERT_TRUE(viewer);
    QCoreApplication::sendPostedEvents();
    p3Entered.get_future().wait();
    p1Entered.get_future().wait();   // both under way

    viewer->PrevImage->trigger();   // waits for p1; p3 is no neighbour of p1
    QCoreApplication::sendPostedEvents();
    open3.set_value();
    settlePreloads();
    cache().setBeforeDecode({});
    EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p1.jpg"), 1, QSize(40, 30), false, true}));
    EXPECT_EQ(main->shown.cell(1).Labeldpi, QStringLiteral("40×30(ﾋﾟｸｾﾙ)"));
    EXPECT_EQ(decodes(), (std::vector<Decode>{{"p2.jpg", DecodeEnd::Ready, false},
                                              {"p1.jpg", DecodeEnd::Ready, true},
                                              {"p3.jpg", DecodeEnd::Cancelled, true}}));
    EXPECT_EQ(cache().statistics().awaited, 1);

    viewer->NextImage->trigger();
    viewer->NextImage->trigger();
    EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p3.jpg"), 3, QSize(42, 32), true, true}));
    EXPECT_EQ(main->shown.cell(3).Labeldpi, QStringLiteral("42×32(ﾋﾟｸｾﾙ)"));
    EXPECT_TRUE(dialogs.calls().empty());
}

// A page that had to wait for its picture shows that paging runs ahead of
// decoding: the next two pictures are decoded, at the same time, instead of
// the next and the previous one, until a page finds both ready.
TEST_F(ViewerPreloadTest, PagingAheadOfTheDecodesHasTheNextTwoDecoded)
{
    buildNumbered(6);
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    settlePreloads();
    EXPECT_EQ(decodes(), (std::vector<Decode>{{"p1.jpg", DecodeEnd::Ready, false},
                                              {"p2.jpg", DecodeEnd::Ready, true}}));
    viewer->NextImage->trigger();   // p2 ready
    std::promise<void> p3Entered;
    cache().setBeforeDecode([this, &p3Entered](const QString& path) {
        if (QFileInfo(path).fileName() == QLatin1String("p3.jpg")) {
            p3Entered.set_value();
            while (cache().statistics().awaited == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    QCoreApplication::sendPostedEvents();   // p3 and p1 held
    p3Entered.get_future().wait();          // p3 under way
    viewer->NextImage->trigger();           // waits for p3
    settlePreloads();
    cache().setBeforeDecode({});
    EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p3.jpg"), 3, QSize(42, 32), true, true}));
    EXPECT_EQ(decodesByName(), (std::vector<Decode>{{"p3.jpg", DecodeEnd::Ready, true},
                                                    {"p4.jpg", DecodeEnd::Ready, true},
                                                    {"p5.jpg", DecodeEnd::Ready, true}}));

    // p4 and p5 ready: caught up, the next and the previous one again (p3
    // is held already).
    viewer->NextImage->trigger();
    settlePreloads();
    EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p4.jpg"), 4, QSize(43, 33), true, true}));
    EXPECT_TRUE(decodes().empty());
    viewer->NextImage->trigger();
    settlePreloads();
    EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p5.jpg"), 5, QSize(44, 34), true, true}));
    EXPECT_EQ(decodes(), (std::vector<Decode>{{"p6.jpg", DecodeEnd::Ready, true}}));
    EXPECT_EQ(cache().statistics().awaited, 1);
}

// A picture decoded ahead whose file is deleted, damaged or rewritten before
// the page: the page finds the file as it is now.  Nothing is said when it
// cannot be shown, and nothing changes.
TEST_F(ViewerPreloadTest, PagingToAPictureThatChangedAfterItsPreload)
{
    enum class Change { Deleted, Damaged, Rewritten };
    const struct {
        const char* what;
        Change change;
        QAction* TViewer::*page;
        const char* file;
        Shown after;
    } cases[] = {
        {"next deleted", Change::Deleted, &TViewer::NextImage, "p3.jpg", {"p2.jpg", 2, {41, 31}, true, true}},
        {"previous deleted", Change::Deleted, &TViewer::PrevImage, "p1.jpg", {"p2.jpg", 2, {41, 31}, true, true}},
        {"next damaged", Change::Damaged, &TViewer::NextImage, "p3.jpg", {"p2.jpg", 2, {41, 31}, true, true}},
        {"previous damaged", Change::Damaged, &TViewer::PrevImage, "p1.jpg", {"p2.jpg", 2, {41, 31}, true, true}},
        {"next rewritten", Change::Rewritten, &TViewer::NextImage, "p3.jpg", {"p3.jpg", 3, {80, 60}, true, false}},
        {"previous rewritten", Change::Rewritten, &TViewer::PrevImage, "p1.jpg", {"p1.jpg", 1, {80, 60}, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        buildNumbered(3);
        TViewer* viewer = open(2);
        ASSERT_TRUE(viewer);
        viewer->InCrement->trigger();
        settlePreloads();
        ASSERT_EQ(decodes().size(), 3u);   // p2 opened, p3 and p1 ahead
        QStringList platesBefore;
        for (const ThumbCell& cell : main->shown.cells())
            platesBefore << cell.Labeldpi;

        const QString name = QString::fromLatin1(c.file);
        switch (c.change) {
        case Change::Deleted:
            ASSERT_TRUE(QFile::remove(pictures.file(name)));
            break;
        case Change::Damaged:
            damage(name);
            break;
        case Change::Rewritten:
            rewrite(name, QSize(80, 60));
            break;
        }
        (viewer->*c.page)->trigger();

        EXPECT_EQ(shown(viewer), c.after);
        QStringList platesAfter;
        for (const ThumbCell& cell : main->shown.cells())
            platesAfter << cell.Labeldpi;
        if (c.change == Change::Rewritten) {
            EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("100%"));
            EXPECT_EQ(main->shown.cell(c.after.number).Labeldpi, QStringLiteral("80×60(ﾋﾟｸｾﾙ)"));
            EXPECT_TRUE(nearColour(viewer->Image1->picture().image().pixelColor(10, 10), Qt::red));
        } else {
            EXPECT_EQ(viewer->SizeRT->text(), QStringLiteral("120%"));
            EXPECT_EQ(platesAfter, platesBefore);
        }
        EXPECT_EQ(cache().statistics().served, 0);
        EXPECT_TRUE(dialogs.calls().empty());
        viewer->close();
        settle();
        settlePreloads();
        decodes();
    }
}

// A preload that failed does not decide for the page: the page tries the
// file as it is then.
TEST_F(ViewerPreloadTest, APreloadThatFailedIsTriedAgainByThePage)
{
    buildNumbered(3);
    damage(QStringLiteral("p3.jpg"));
    TViewer* viewer = open(2);
    ASSERT_TRUE(viewer);
    settlePreloads();
    EXPECT_EQ(decodesByName(), (std::vector<Decode>{{"p1.jpg", DecodeEnd::Ready, true},
                                                    {"p2.jpg", DecodeEnd::Ready, false},
                                                    {"p3.jpg", DecodeEnd::Failed, true}}));

    viewer->NextImage->trigger();   // still damaged: nothing changes, nothing is said
    EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p2.jpg"), 2, QSize(41, 31), true, true}));
    EXPECT_TRUE(dialogs.calls().empty());

    rewrite(QStringLiteral("p3.jpg"), QSize(50, 40));
    viewer->NextImage->trigger();
    EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p3.jpg"), 3, QSize(50, 40), true, false}));
    EXPECT_EQ(main->shown.cell(3).Labeldpi, QStringLiteral("50×40(ﾋﾟｸｾﾙ)"));
}

// Two viewers that want the same picture have it decoded once.
TEST_F(ViewerPreloadTest, ViewersShareThePicturesTheyShowAndDecodeAhead)
{
    buildNumbered(3);
    TViewer* first = open(1);
    TViewer* last = open(3);
    ASSERT_TRUE(first && last);
    settlePreloads();
    EXPECT_EQ(decodesByName(), (std::vector<Decode>{{"p1.jpg", DecodeEnd::Ready, false},
                                                    {"p2.jpg", DecodeEnd::Ready, true},
                                                    {"p3.jpg", DecodeEnd::Ready, false}}));

    first->NextImage->trigger();
    last->PrevImage->trigger();
    TViewer* third = open(2);
    ASSERT_TRUE(third);
    for (TViewer* viewer : {first, last, third})
        EXPECT_EQ(shown(viewer), (Shown{QStringLiteral("p2.jpg"), 2, QSize(41, 31), true, true}));
    settlePreloads();
    EXPECT_TRUE(decodes().empty());   // p1 and p3 were held all along
    EXPECT_EQ(cache().statistics().served, 3);
}

// 20000 x 15000 pixels take 900 MB: such a picture is never decoded ahead.
TEST_F(ViewerPreloadTest, AHugePictureIsNeverDecodedAhead)
{
    writeJpeg(pictures.file(QStringLiteral("p1.jpg")), solid(QSize(40, 30), Qt::darkGreen), 90, false);
    pictures.write(QStringLiteral("p2.jpg"), jpegDeclaring(QSize(20000, 15000), 200'000));
    writeJpeg(pictures.file(QStringLiteral("p3.jpg")), solid(QSize(42, 32), Qt::darkGreen), 90, false);
    main->folder.CurrentDir = pictures.path();
    main->DisplayImage(1);
    ASSERT_EQ(shownNames(), QStringList({"p1.jpg", "p2.jpg", "p3.jpg"}));
    TViewer* viewer = open(1);
    ASSERT_TRUE(viewer);
    settlePreloads();
    EXPECT_EQ(decodes(), (std::vector<Decode>{{"p1.jpg", DecodeEnd::Ready, false},
                                              {"p2.jpg", DecodeEnd::Refused, true}}));
    EXPECT_EQ(cache().statistics().aheadBytes, 0);
    EXPECT_TRUE(viewer->NextImage->isEnabled());
}

} // namespace
