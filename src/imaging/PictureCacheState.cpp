/*
 * Takes entries from request to result: enqueue() orders them and startWorker() brings workers for
 * them, settle() records how a decode ended and wakes the waiting threads, and post() and
 * deliver() carry the outcome to the cache's thread. The caller holds the mutex throughout, except
 * for deliver() and observe(), which take it themselves and call out only after letting it go.
 */
#include "imaging/PictureCacheState.h"

#include <QMetaObject>

#include <algorithm>
#include <exception>

using Status = PictureCache::Entry::Status;

std::shared_ptr<PictureCache::Entry> PictureCache::State::current(const QString& path, const FileStamp& stamp)
{
    const auto found = entries.find(path);
    if (found == entries.end())
        return nullptr;
    std::shared_ptr<Entry> entry = found.value();
    // An entry with no stamp yet fits any stamp, as its file has still to be looked at.
    if (entry->stampKnown && entry->stamp != stamp) {
        // Of another state of the file: it stays with its holders (a
        // decode of it under way ends for them), and the path is free
        // for a new entry.
        if (entry->settled())
            entries.erase(found);
        return nullptr;
    }
    return entry;
}

std::shared_ptr<PictureCache::Entry> PictureCache::State::fresh(const QString& path)
{
    auto entry = std::make_shared<Entry>(path);
    entries.insert(path, entry);
    return entry;
}

void PictureCache::State::enqueue(const std::shared_ptr<Entry>& entry)
{
    entry->status = Status::Waiting;
    // Taken out first, so it is never queued twice and can move up: with N held Next and A and B
    // only ahead, the queue N, A, B becomes N, B, A once B is held Next too.
    dequeue(entry);
    entry->queued = true;
    if (entry->holds[wantIndex(Want::Next)] > 0) {
        const auto firstAhead = std::find_if(queue.begin(), queue.end(), [](const auto& queued) {
            return queued->holds[wantIndex(Want::Next)] == 0;
        });
        queue.insert(firstAhead, entry);
    } else {
        queue.push_back(entry);
    }
    startWorker();
}

void PictureCache::State::startWorker()
{
    // The difference is the workers about to take a picture. With one worker decoding and one
    // picture queued, 1 - 1 < 1 starts a second; until that one takes it, 2 - 1 < 1 fails and no
    // third starts.
    while (!stopping && workers < mostWorkers && workers - busyWorkers < int(queue.size())) {
        ++workers;
        try {
            // Called with the mutex held, which run() locks first, so the runner must not run the
            // task before returning. The task's shared pointer keeps the mutex alive until run()
            // has unlocked it.
            runner([state = self.lock()] { state->run(); });
        } catch (const std::exception& error) {
            --workers;
            if (workers > 0)
                return;
            // No thread to decode on: what waits for the worker is not
            // decoded ahead (a window decodes it when it shows it).
            const QString message = QString::fromUtf8(error.what());
            while (!queue.empty()) {
                const std::shared_ptr<Entry> entry = queue.front();
                queue.pop_front();
                entry->queued = false;
                entry->message = message;
                settle(entry, Status::Failed);
            }
            return;
        }
    }
}

void PictureCache::State::dequeue(const std::shared_ptr<Entry>& entry)
{
    if (!entry->queued)
        return;
    queue.erase(std::find(queue.begin(), queue.end(), entry));
    entry->queued = false;
}

std::int64_t PictureCache::State::aheadBytes(const Entry* except) const
{
    std::int64_t bytes = 0;
    for (const auto& entry : entries) {
        if (entry.get() != except && entry->heldOnlyAhead())
            bytes += entry->bytes();
    }
    // A decoding entry has bytes() of 0, so its reservation is not counted twice: 30 MB ready and
    // 12 MB reserved make 42 MB.
    for (const auto& entry : decoding) {
        if (entry.get() != except)
            bytes += entry->reserved;
    }
    return bytes;
}

void PictureCache::State::noteAheadBytes()
{
    statistics.aheadBytes = aheadBytes();
    statistics.mostAheadBytes = std::max(statistics.mostAheadBytes, statistics.aheadBytes);
}

void PictureCache::State::settle(const std::shared_ptr<Entry>& entry, Status status)
{
    entry->status = status;
    entry->onWorker = false;
    if (status != Status::Ready)
        entry->picture = Picture();
    noteAheadBytes();
    if (status == Status::Ready || status == Status::Failed) {
        for (const Entry::Notice& notice : entry->notices)
            post(entry, notice.id);
    }
    settled.notify_all();
}

void PictureCache::State::post(const std::shared_ptr<Entry>& entry, std::uint64_t id)
{
    if (!noticeBoard)
        return;
    // Queued even when already on that thread, so `settled` never runs inside the call that posts
    // it or under the mutex. Only the id travels, so release() can still take the notice back.
    QMetaObject::invokeMethod(
        noticeBoard, [state = self, entry, id] { deliver(state, entry, id); }, Qt::QueuedConnection);
}

void PictureCache::State::deliver(const std::weak_ptr<State>& weak, const std::shared_ptr<Entry>& entry,
                                  std::uint64_t id)
{
    const std::shared_ptr<State> state = weak.lock();
    if (!state)
        return;
    std::function<void(const Outcome&)> settled;
    Outcome outcome;
    {
        std::lock_guard lock(state->mutex);
        const auto notice = std::find_if(entry->notices.begin(), entry->notices.end(),
                                         [id](const Entry::Notice& n) { return n.id == id; });
        if (notice == entry->notices.end() || !entry->settled())
            return;   // let go of meanwhile, or decoding again
        settled = std::move(notice->settled);
        entry->notices.erase(notice);
        outcome.ready = entry->status == Status::Ready;
        outcome.message = entry->message;
    }
    // Called without the mutex, so that it can use the cache again, which locks it.
    settled(outcome);
}

void PictureCache::State::observe(const QString& path, DecodeEnd end, bool onWorker)
{
    std::function<void(const QString&, DecodeEnd, bool)> call;
    {
        std::lock_guard lock(mutex);
        call = observer;
    }
    if (call)
        call(path, end, onWorker);
}
