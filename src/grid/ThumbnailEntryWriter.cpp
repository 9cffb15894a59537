#include "grid/ThumbnailEntryWriter.h"

#include <QCoreApplication>

#include <utility>
#include <vector>

#include <sched.h>

namespace {

// Candidates the thread takes at a time: one look at the queue for several
// entries, few enough that a stop finds little in hand.
constexpr std::size_t kBatch = 8;

} // namespace

ThumbnailEntryWriter::ThumbnailEntryWriter(Maker maker, qsizetype shareBytes, bool idlePriority)
    : maker_(std::move(maker))
    , shareBytes_(shareBytes)
    , idlePriority_(idlePriority)
{
}

ThumbnailEntryWriter::~ThumbnailEntryWriter()
{
    close();
}

bool ThumbnailEntryWriter::note(EntryCandidate candidate)
{
    bool writable = false;
    {
        std::lock_guard lock(mutex_);
        const qsizetype bytes = candidate.entryBytes();
        if (closed_ || notedBytes_ + bytes > shareBytes_)
            return false;
        notedBytes_ += bytes;
        waiting_.push_back(std::move(candidate));
        startThread();
        writable = builds_ == 0;
    }
    // During a build the thread is left asleep: waking it for every picture
    // only to find the build still under way costs the build's threads.
    if (writable)
        changed_.notify_all();
    return true;
}

void ThumbnailEntryWriter::buildBegins()
{
    {
        std::lock_guard lock(mutex_);
        ++builds_;
        ++generation_;
        waiting_.clear();
        notedBytes_ = 0;
    }
    changed_.notify_all();
}

void ThumbnailEntryWriter::buildEnds()
{
    {
        std::lock_guard lock(mutex_);
        --builds_;
    }
    changed_.notify_all();
}

void ThumbnailEntryWriter::waitUntilWritten()
{
    std::unique_lock lock(mutex_);
    while (!waiting_.empty() && builds_ == 0 && !closed_) {
        const EntryCandidate candidate = std::move(waiting_.front());
        waiting_.pop_front();
        const unsigned generation = generation_;
        ++writing_;
        lock.unlock();
        maker_(candidate, [this, generation] { return stoppedSince(generation); });
        lock.lock();
        --writing_;
    }
    changed_.wait(lock, [this] { return writing_ == 0; });
}

void ThumbnailEntryWriter::close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        ++generation_;
        waiting_.clear();
        notedBytes_ = 0;
    }
    changed_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool ThumbnailEntryWriter::stoppedSince(unsigned generation) const
{
    return generation_.load() != generation;
}

void ThumbnailEntryWriter::startThread()
{
    if (!thread_.joinable() && !closed_)
        thread_ = std::thread([this] { run(); });
}

void ThumbnailEntryWriter::run()
{
    if (idlePriority_) {
        // Only what is left of the processors' time.
        sched_param none{};
        sched_setscheduler(0, SCHED_IDLE, &none);
    }
    std::vector<EntryCandidate> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closed_ || (!waiting_.empty() && builds_ == 0); });
        if (closed_)
            return;
        const unsigned generation = generation_;
        batch.clear();
        while (!waiting_.empty() && batch.size() < kBatch) {
            batch.push_back(std::move(waiting_.front()));
            waiting_.pop_front();
        }
        ++writing_;
        lock.unlock();
        const auto stopped = [this, generation] { return stoppedSince(generation); };
        for (const EntryCandidate& candidate : batch) {
            if (stopped())
                break;
            maker_(candidate, stopped);
        }
        lock.lock();
        --writing_;
        changed_.notify_all();
    }
}

namespace {

ThumbnailEntryWriter& programWriter()
{
    static ThumbnailEntryWriter* writer = [] {
        auto* made = new ThumbnailEntryWriter;
        // Closed with the application object; the object itself stays (a
        // thread may still note a candidate on the way out: it is refused).
        qAddPostRoutine([] { programWriter().close(); });
        return made;
    }();
    return *writer;
}

} // namespace

namespace thumbnailEntries {

bool note(EntryCandidate candidate)
{
    if (!QCoreApplication::instance())
        return makeThumbnailEntry(candidate, [] { return false; });
    return programWriter().note(std::move(candidate));
}

void waitUntilWritten()
{
    programWriter().waitUntilWritten();
}

Build::Build()
{
    programWriter().buildBegins();
}

Build::~Build()
{
    programWriter().buildEnds();
}

} // namespace thumbnailEntries
