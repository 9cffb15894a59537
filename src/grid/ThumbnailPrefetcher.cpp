#include "grid/ThumbnailPrefetcher.h"

#include "grid/KeptThreads.h"

#include <QThread>

#include <algorithm>
#include <stdexcept>

ThumbnailPrefetcher::ThumbnailPrefetcher(std::vector<ThumbnailRequest> requests, int workers, int ahead,
                                         Loader loader)
    : requests_(std::move(requests))
    , ahead_(std::max(1, ahead))
    , loader_(loader ? std::move(loader) : [](const ThumbnailRequest& request, ThumbnailScratch& scratch) {
        return loadThumbnail(request, scratch);
    })
    , slots_(size_t(ahead_))
{
    workers_ = std::clamp(workers, 0, std::max(0, count()));
    if (workers_ == 0)
        return;
    // One thread per processor is kept from the first build on, however few
    // pictures it had.
    KeptThreads& threads = KeptThreads::instance();
    threads.keep(defaultWorkerCount());
    for (int i = 0; i < workers_; ++i) {
        {
            const std::lock_guard lock(mutex_);
            ++running_;
        }
        try {
            threads.run([this] { work(); }, [this] { workerDone(); });
        } catch (...) {
            workerDone();
            stop();
            throw;
        }
    }
}

ThumbnailPrefetcher::~ThumbnailPrefetcher()
{
    stop();
}

int ThumbnailPrefetcher::defaultWorkerCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

int ThumbnailPrefetcher::defaultAhead(int workers)
{
    // Room for every worker to keep loading while the build paints a frame
    // (a few milliseconds): pictures that load in a fraction of a
    // millisecond would otherwise wait for room meanwhile.  Only reduced
    // pictures are held ahead (a cell picture each, 39 KB at the default
    // size).
    return std::max(16, 16 * workers);
}

void ThumbnailPrefetcher::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return running_ == 0; });
}

ThumbnailPicture ThumbnailPrefetcher::load(const ThumbnailRequest& request, ThumbnailScratch& scratch) const
{
    try {
        return loader_(request, scratch);
    } catch (...) {
        ThumbnailPicture failed;
        failed.request = request;
        failed.error = std::current_exception();
        return failed;
    }
}

void ThumbnailPrefetcher::workerDone()
{
    // Notified with the lock held: once stop() sees the count at 0 the
    // prefetcher may go, and this touches nothing of it after.
    const std::lock_guard lock(mutex_);
    --running_;
    finished_.notify_all();
}

void ThumbnailPrefetcher::work()
{
    ThumbnailScratch scratch;
    std::unique_lock lock(mutex_);
    for (;;) {
        ++waitingForRoom_;
        room_.wait(lock, [this] { return stopping_ || next_ >= count() || next_ < frontier_ + ahead_; });
        --waitingForRoom_;
        if (stopping_ || next_ >= count())
            return;
        const int index = next_++;
        Slot& slot = slotOf(index);
        slot.index = index;
        slot.done = false;
        lock.unlock();
        ThumbnailPicture picture = load(requests_[size_t(index)], scratch);
        lock.lock();
        slot.picture = std::move(picture);
        slot.done = true;
        // Only the results the build waits for wake it, once all are there.
        if (index >= frontier_ && index <= awaitedThrough_ && loadedThrough(awaitedThrough_))
            ready_.notify_one();
    }
}

bool ThumbnailPrefetcher::loadedThrough(int last)
{
    for (int i = frontier_; i <= last; ++i) {
        if (!loaded(i))
            return false;
    }
    return true;
}

ThumbnailPicture ThumbnailPrefetcher::take(int index, std::chrono::nanoseconds gather)
{
    std::unique_lock lock(mutex_);
    if (index != frontier_ || index >= count())
        throw std::logic_error("thumbnails are taken in order");
    if (workers_ == 0) {
        next_ = frontier_ = index + 1;
        lock.unlock();
        return load(requests_[size_t(index)], takerScratch_);
    }
    if (!loaded(index) && gather.count() > 0) {
        awaitedThrough_ = std::min(count(), index + std::max(1, ahead_ / 2)) - 1;
        ready_.wait_for(lock, gather, [&] { return loadedThrough(awaitedThrough_); });
    }
    awaitedThrough_ = index;
    ready_.wait(lock, [&] { return loaded(index); });
    awaitedThrough_ = -1;
    Slot& slot = slotOf(index);
    ThumbnailPicture picture = std::move(slot.picture);
    slot = Slot();
    frontier_ = index + 1;
    // Room for one more request ahead: for one of the workers waiting.
    const bool waiting = waitingForRoom_ > 0;
    lock.unlock();
    if (waiting)
        room_.notify_one();
    return picture;
}
