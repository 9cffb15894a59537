/*
 * Keeps the counts behind each claim: a Hold stands for one unit of its entry's count for `want_`,
 * added by whoever makes the Hold and taken off once by release(). Moving hands that unit over and
 * empties the source. When the last unit goes, release() drops the entry and its decode; when only
 * Ahead units are left, it checks the picture against their room. It locks the state's mutex, so
 * no filled Hold may be let go of with that held.
 */
#include "imaging/PictureCache.h"

#include "imaging/MemoryBudget.h"
#include "imaging/PictureCacheState.h"

#include <utility>

PictureCache::Hold::Hold(std::shared_ptr<State> state, std::shared_ptr<Entry> entry, Want want)
    : state_(std::move(state)), entry_(std::move(entry)), want_(want)
{
}

PictureCache::Hold::~Hold()
{
    release();
}

PictureCache::Hold::Hold(Hold&& other) noexcept
    : state_(std::move(other.state_))
    , entry_(std::move(other.entry_))
    , want_(other.want_)
    , notice_(std::exchange(other.notice_, 0))
{
}

PictureCache::Hold& PictureCache::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        release();
        state_ = std::move(other.state_);
        entry_ = std::move(other.entry_);
        want_ = other.want_;
        notice_ = std::exchange(other.notice_, 0);
    }
    return *this;
}

QString PictureCache::Hold::path() const
{
    return entry_ ? entry_->path : QString();
}

bool PictureCache::Hold::ready() const
{
    if (!entry_)
        return false;
    std::lock_guard lock(state_->mutex);
    return entry_->status == Entry::Status::Ready;
}

Picture PictureCache::Hold::picture() const
{
    if (!entry_)
        return {};
    std::lock_guard lock(state_->mutex);
    return entry_->status == Entry::Status::Ready ? entry_->picture : Picture();
}

PictureCache::Hold PictureCache::Hold::share(Want want) const
{
    if (!entry_)
        return {};
    std::lock_guard lock(state_->mutex);
    // Only counted: sharing for Ahead or Next queues no decode and carries no notice.
    ++entry_->holds[wantIndex(want)];
    state_->noteAheadBytes();
    return Hold(state_, entry_, want);
}

void PictureCache::Hold::release()
{
    if (!entry_)
        return;
    // Moved to locals, so the hold is null from here and the state outlives the lock on its mutex.
    const std::shared_ptr<State> state = std::move(state_);
    const std::shared_ptr<Entry> entry = std::move(entry_);
    using Status = Entry::Status;
    bool check = false;
    Picture dropped;   // its pixels go back to the system after the lock
    {
        std::lock_guard lock(state->mutex);
        --entry->holds[wantIndex(want_)];
        if (notice_) {
            std::erase_if(entry->notices, [this](const Entry::Notice& n) { return n.id == notice_; });
            notice_ = 0;
        }
        if (entry->allHolds() == 0) {
            // Nobody wants it: dropped, and its decode with it.
            if (state->entries.value(entry->path) == entry)
                state->entries.remove(entry->path);
            state->dequeue(entry);
            if (entry->onWorker) {
                // The worker still uses the entry, so its status is left to run(), which settles
                // it as Dropped; a paused decode is woken to see the flag.
                entry->cancel = true;
                state->resumed.notify_all();
            } else if (entry->status != Status::Decoding) {
                entry->status = Status::Dropped;
            }
            dropped = std::exchange(entry->picture, Picture());
        } else {
            // A picture no longer shown, held only ahead now, stays while it
            // fits in the room of pictures held ahead.
            check = want_ == Want::Shown && entry->heldOnlyAhead() && entry->status == Status::Ready;
        }
        state->noteAheadBytes();
    }
    if (!check)
        return;
    const std::int64_t room = aheadPictureRoom(pictureMemoryBudget());
    std::lock_guard lock(state->mutex);
    // Asked again under the new lock, since workers may have changed the sum. With a room of 100
    // MB, 60 MB held ahead and 50 MB for this picture, the sum is 110 MB and the picture goes.
    if (entry->heldOnlyAhead() && entry->status == Status::Ready && state->aheadBytes() > room) {
        ++state->statistics.refusedAhead;
        entry->status = Status::Refused;
        dropped = std::exchange(entry->picture, Picture());
        state->noteAheadBytes();
    }
}
