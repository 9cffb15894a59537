#include "imaging/PictureCacheState.h"

#include "imaging/MemoryBudget.h"
#include "imaging/PictureHeader.h"

#include <QFileInfo>

#include <cstdlib>
#include <exception>
#include <optional>

using Status = PictureCache::Entry::Status;

void PictureCache::State::pauseWhileAnotherIsAwaited(const Entry* decoded)
{
    const Entry* first = awaited.load(std::memory_order_acquire);
    if (!first || first == decoded)
        return;
    std::unique_lock lock(mutex);
    resumed.wait(lock, [this, decoded] {
        const Entry* now = awaited.load(std::memory_order_acquire);
        return !now || now == decoded || decoded->cancel.load();
    });
}

namespace {

// What decoding a picture of `size` takes at least: its pixels, 3 bytes
// each, JPEG or bitmap.  The decoder itself refuses a picture whose other
// buffers (a JPEG's coefficients, a bitmap's expanded rows) go beyond the
// room it is given.
std::int64_t decodeBytes(QSize size)
{
    return std::int64_t(size.width()) * std::abs(std::int64_t(size.height())) * 3;
}

} // namespace

void PictureCache::State::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        if (stopping || queue.empty()) {
            --workers;
            settled.notify_all();
            return;
        }
        const std::shared_ptr<Entry> entry = queue.front();
        queue.pop_front();
        entry->queued = false;
        ++busyWorkers;
        decoding.push_back(entry);
        entry->status = Status::Decoding;
        entry->onWorker = true;
        const QString path = entry->path;
        const auto beforeHook = beforeDecode;
        lock.unlock();

        if (beforeHook)
            beforeHook(path);
        const FileStamp stamp = stampFile(path);
        const std::int64_t budget = pictureMemoryBudget();
        std::optional<QSize> size;
        try {
            size = readPictureSize(path);
        } catch (const std::exception&) {
            // (the decode fails the same way, and says so)
        }

        // A picture held only ahead is decoded in the room pictures held
        // ahead have left, or not at all; its pixels are held against that
        // room while it is decoded.
        lock.lock();
        entry->stamp = stamp;
        entry->stampKnown = true;
        const bool bounded = entry->holds[wantIndex(Want::Next)] == 0;
        std::int64_t room = -1;
        bool noRoom = false;
        if (bounded) {
            room = aheadPictureRoom(budget) - aheadBytes(entry.get());
            const std::int64_t needed = size ? decodeBytes(*size) : 0;
            noRoom = !decodingAhead || room <= 0 || needed > room;
            if (!noRoom)
                entry->reserved = needed;
            noteAheadBytes();
        }
        lock.unlock();

        Picture picture;
        QString message;
        bool loaded = false;
        bool tooLarge = noRoom;
        if (!noRoom) {
            DecodeOptions options;
            options.mostBytes = room;
            options.cancel = &entry->cancel;
            options.pausePoint = [this, decoded = entry.get()] { pauseWhileAnotherIsAwaited(decoded); };
            try {
                loaded = picture.load(path, options) == LoadStatus::Loaded;
                if (!loaded) {
                    tooLarge = picture.tooLarge();
                    message = picture.refusalText(QFileInfo(path).fileName());
                }
            } catch (const std::exception& error) {
                message = QString::fromUtf8(error.what());
            }
        }
        const bool cancelled = entry->cancel.load();
        const bool refused = !cancelled && !loaded && tooLarge && bounded;
        observe(path,
                cancelled ? DecodeEnd::Cancelled
                          : loaded ? DecodeEnd::Ready : refused ? DecodeEnd::Refused : DecodeEnd::Failed,
                true);

        lock.lock();
        --busyWorkers;
        std::erase(decoding, entry);
        entry->reserved = 0;
        if (cancelled || entry->allHolds() == 0) {
            ++statistics.cancelledAhead;
            settle(entry, Status::Dropped);
        } else if (loaded) {
            ++statistics.decodedAhead;
            entry->picture = std::move(picture);
            settle(entry, Status::Ready);
        } else if (refused) {
            ++statistics.refusedAhead;
            if (entry->holds[wantIndex(Want::Next)] > 0) {
                entry->onWorker = false;
                enqueue(entry);   // wanted next meanwhile: whatever it takes
            } else {
                settle(entry, Status::Refused);
            }
        } else {
            ++statistics.failedAhead;
            entry->message = message;
            settle(entry, Status::Failed);
        }
    }
}
