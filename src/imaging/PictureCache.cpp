/*
 * Answers requests for pictures by path from shared entries. load(), hold() and holdNext() stamp
 * the file before taking the state's mutex, find or make the entry for that stamp and count a hold
 * on it, which Hold::release takes off again. The entry is then used as it is, queued for the
 * workers or, in load(), decoded on the spot without the mutex, so that workers can go on settling
 * theirs.
 */
#include "imaging/PictureCache.h"

#include "imaging/PictureCacheState.h"
#include "imaging/PictureFileErrors.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <thread>

PictureCache::PictureCache(Runner runner, int workers) : state_(std::make_shared<State>())
{
    // A weak pointer, so the state does not keep itself alive; it must be set before anything is
    // queued, as each worker's task gets its share of the state from it.
    state_->self = state_;
    state_->mostWorkers = std::max(1, workers);
    state_->noticeBoard = new QObject;
    state_->runner = runner ? std::move(runner) : [](std::function<void()> task) {
        std::thread(std::move(task)).detach();
    };
}

PictureCache::~PictureCache()
{
    QObject* board = nullptr;
    {
        std::unique_lock lock(state_->mutex);
        state_->stopping = true;
        // Holds may outlive the cache, and their release calls dequeue, which would search the
        // emptied queue for an entry still marked queued.
        for (const auto& entry : state_->queue)
            entry->queued = false;
        state_->queue.clear();
        for (const auto& entry : state_->entries)
            entry->cancel = true;
        for (const auto& entry : state_->decoding)
            entry->cancel = true;
        state_->resumed.notify_all();
        // From here post() does nothing, so a decode ending during the wait queues no notice.
        board = std::exchange(state_->noticeBoard, nullptr);
        // The workers' tasks keep the state alive while they run; they end
        // with the decodes under way.
        state_->settled.wait(lock, [this] { return state_->workers == 0; });
    }
    delete board;
}

PictureCache::Hold PictureCache::load(const QString& path, Found* found)
{
    State& state = *state_;
    const FileStamp stamp = stampFile(path);
    Hold held;
    std::shared_ptr<Entry> entry;
    {
        std::unique_lock lock(state.mutex);
        entry = state.current(path, stamp);
        // Without a stamp the worker has yet to look at the file, so its decode is worth waiting
        // for; the stamp it finds is compared after the wait.
        if (entry && entry->status == State::Status::Decoding && entry->onWorker
            && (!entry->stampKnown || entry->stamp == stamp)) {
            // Its decode is under way: it is waited for, not repeated.
            ++entry->holds[wantIndex(Want::Shown)];
            held = Hold(state_, entry, Want::Shown);
            ++state.statistics.awaited;
            state.awaited = entry.get();
            state.resumed.notify_all();
            state.settled.wait(lock, [&entry] { return entry->status != State::Status::Decoding; });
            state.awaited = nullptr;
            state.resumed.notify_all();
        }
        // A wait can also end in Failed, Refused or Dropped, or with a stamp other than the one
        // taken above; load() then decodes for itself.
        if (entry && entry->status == State::Status::Ready && entry->stamp == stamp) {
            if (held.isNull()) {
                ++entry->holds[wantIndex(Want::Shown)];
                held = Hold(state_, entry, Want::Shown);
                ++state.statistics.served;
                if (found)
                    *found = Found::Ready;
            } else if (found) {
                *found = Found::Awaited;
            }
            state.noteAheadBytes();
            return held;   // (the lock goes first)
        }
    }
    // Decoded here; the hold of a wait that came to nothing goes.
    held = Hold();
    {
        // Giving up the hold above takes the mutex itself, so it comes before this lock. It may
        // have removed the entry, hence the second lookup.
        std::lock_guard lock(state.mutex);
        entry = state.current(path, stamp);
        // A worker may have taken the entry between the two locks; a fresh one keeps two threads
        // from filling the same entry.
        if (!entry || entry->status == State::Status::Decoding)
            entry = state.fresh(path);
        state.dequeue(entry);
        entry->status = State::Status::Decoding;
        entry->onWorker = false;
        // Taken before the file is read: should the file change during the decode, the next lookup
        // finds another stamp and decodes again.
        entry->stamp = stamp;
        entry->stampKnown = true;
        ++entry->holds[wantIndex(Want::Shown)];
        held = Hold(state_, entry, Want::Shown);
        ++state.statistics.decodedOnLoad;
    }
    if (found)
        *found = Found::Decoded;
    // observe() locks the mutex itself and so runs before the lock. The count goes down when
    // `held` is destroyed as the exception leaves.
    const auto fail = [&](const QString& message) {
        state.observe(path, DecodeEnd::Failed, false);
        std::lock_guard lock(state.mutex);
        entry->message = message;
        state.settle(entry, State::Status::Failed);
    };
    Picture picture;
    try {
        if (picture.load(path) == LoadStatus::NotDecodable) {
            fail(picture.refusalText(QFileInfo(path).fileName()));
            throw NotDecodableError(picture, QFileInfo(path).fileName());
        }
    } catch (const NotDecodableError&) {
        // Already settled by fail(); caught here so that the clause below does not settle and
        // report it twice.
        throw;
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
        throw;
    }
    state.observe(path, DecodeEnd::Ready, false);
    std::lock_guard lock(state.mutex);
    entry->picture = std::move(picture);
    state.settle(entry, State::Status::Ready);
    return held;
}

PictureCache::Hold PictureCache::hold(const QString& path, Want want)
{
    if (want == Want::Next)
        return holdNext(path, {});
    State& state = *state_;
    const FileStamp stamp = stampFile(path);
    std::lock_guard lock(state.mutex);
    if (want == Want::Ahead && !state.decodingAhead)
        return {};
    std::shared_ptr<Entry> entry = state.current(path, stamp);
    if (!entry)
        entry = state.fresh(path);
    ++entry->holds[wantIndex(want)];
    // A failed or refused entry is not tried again here; load() and holdNext() do that.
    if (want == Want::Ahead && entry->status == State::Status::Waiting && !entry->queued)
        state.enqueue(entry);
    state.noteAheadBytes();
    return Hold(state_, entry, want);
}

PictureCache::Hold PictureCache::holdNext(const QString& path, std::function<void(const Outcome&)> settled)
{
    State& state = *state_;
    const FileStamp stamp = stampFile(path);
    std::lock_guard lock(state.mutex);
    std::shared_ptr<Entry> entry = state.current(path, stamp);
    if (!entry)
        entry = state.fresh(path);
    ++entry->holds[wantIndex(Want::Next)];
    Hold held(state_, entry, Want::Next);
    if (settled) {
        held.notice_ = ++state.lastNotice;
        entry->notices.push_back({held.notice_, std::move(settled)});
    }
    switch (entry->status) {
    case State::Status::Waiting:
        state.enqueue(entry);   // before the pictures held only ahead
        break;
    // settle() posts the notice when the decode ends. If it is refused for want of room, the
    // worker sees the Next count and queues it again.
    case State::Status::Decoding:
        break;
    case State::Status::Ready:
        if (held.notice_)
            state.post(entry, held.notice_);
        break;
    case State::Status::Failed:
    case State::Status::Refused:
    case State::Status::Dropped:
        // Tried again, whatever it takes.
        entry->message.clear();
        state.enqueue(entry);
        break;
    }
    state.noteAheadBytes();
    return held;
}

void PictureCache::setDecodingAhead(bool on)
{
    std::lock_guard lock(state_->mutex);
    // Pictures already queued stay there; the worker refuses them when their turn comes, unless
    // held Next.
    state_->decodingAhead = on;
}

bool PictureCache::decodingAhead() const
{
    std::lock_guard lock(state_->mutex);
    return state_->decodingAhead;
}

PictureCache::Statistics PictureCache::statistics() const
{
    std::lock_guard lock(state_->mutex);
    return state_->statistics;
}

void PictureCache::waitUntilIdle()
{
    std::unique_lock lock(state_->mutex);
    // An empty queue is not enough, as the last pictures taken from it may still be decoding.
    state_->settled.wait(lock, [this] { return state_->queue.empty() && state_->busyWorkers == 0; });
}

void PictureCache::setObserver(std::function<void(const QString&, DecodeEnd, bool)> observer)
{
    std::lock_guard lock(state_->mutex);
    state_->observer = std::move(observer);
}

void PictureCache::setBeforeDecode(std::function<void(const QString&)> beforeDecode)
{
    std::lock_guard lock(state_->mutex);
    state_->beforeDecode = std::move(beforeDecode);
}
