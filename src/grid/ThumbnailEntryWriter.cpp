#include "grid/ThumbnailEntryWriter.h"

#include <QCoreApplication>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <sched.h>

namespace {

struct Entry {
    ThumbnailKey key;
    ThumbnailFlavour flavour = ThumbnailFlavour::Normal;
    QImage pixels;
    QSize fullSize;
};

class Writer {
public:
    ~Writer() { stop(); }

    bool hasRoomFor(qsizetype bytes)
    {
        std::lock_guard lock(mutex_);
        return !QCoreApplication::instance() || (!stopped_ && queuedBytes_ + bytes <= thumbnailEntries::kQueuedBytes);
    }

    bool write(Entry entry)
    {
        if (!QCoreApplication::instance())
            return writeThumbnailEntry(entry.key, entry.flavour, entry.pixels, entry.fullSize);
        std::unique_lock lock(mutex_);
        if (stopped_ || queuedBytes_ + entry.pixels.sizeInBytes() > thumbnailEntries::kQueuedBytes)
            return false;
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
            qAddPostRoutine([] { instance().stop(); });
        }
        queuedBytes_ += entry.pixels.sizeInBytes();
        queue_.push_back(std::move(entry));
        changed_.notify_all();
        return true;
    }

    void waitUntilWritten()
    {
        std::unique_lock lock(mutex_);
        while (!queue_.empty()) {
            Entry entry = take();
            lock.unlock();
            writeThumbnailEntry(entry.key, entry.flavour, entry.pixels, entry.fullSize);
            lock.lock();
        }
        changed_.wait(lock, [this] { return writing_ == 0; });
    }

    void hold()
    {
        std::lock_guard lock(mutex_);
        ++holds_;
    }

    void release()
    {
        {
            std::lock_guard lock(mutex_);
            --holds_;
        }
        changed_.notify_all();
    }

    static Writer& instance()
    {
        static Writer writer;
        return writer;
    }

private:
    Entry take()
    {
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        queuedBytes_ -= entry.pixels.sizeInBytes();
        return entry;
    }

    void run()
    {
        // Only what is left of the processors' time.
        sched_param none{};
        sched_setscheduler(0, SCHED_IDLE, &none);
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopped_ || (!queue_.empty() && holds_ == 0); });
            if (stopped_)
                return;
            Entry entry = take();
            ++writing_;
            lock.unlock();
            writeThumbnailEntry(entry.key, entry.flavour, entry.pixels, entry.fullSize);
            lock.lock();
            --writing_;
            changed_.notify_all();
        }
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            queue_.clear();
            queuedBytes_ = 0;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> queue_;
    qsizetype queuedBytes_ = 0;
    int writing_ = 0;
    int holds_ = 0;  // Hold objects alive: nothing is written meanwhile
    bool stopped_ = false;
    std::thread thread_;
};

} // namespace

namespace thumbnailEntries {

bool hasRoomFor(qsizetype bytes)
{
    return Writer::instance().hasRoomFor(bytes);
}

bool write(const ThumbnailKey& key, ThumbnailFlavour flavour, const QImage& pixels, QSize fullSize)
{
    return Writer::instance().write(Entry{key, flavour, pixels, fullSize});
}

void waitUntilWritten()
{
    Writer::instance().waitUntilWritten();
}

Hold::Hold()
{
    Writer::instance().hold();
}

Hold::~Hold()
{
    Writer::instance().release();
}

} // namespace thumbnailEntries
