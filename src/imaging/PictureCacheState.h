#pragma once

// The inside of PictureCache (PictureCache.h), for its own files only.

#include "imaging/FileStamp.h"
#include "imaging/PictureCache.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

inline int wantIndex(PictureCache::Want want)
{
    return int(want);
}

// One picture of the cache: the picture of one path, from one state of its
// file.  Everything but `path` and `cancel` is guarded by the state's mutex.
struct PictureCache::Entry {
    enum class Status {
        Waiting,    // not decoded yet (queued for the worker, or about to be)
        Decoding,   // by the worker (onWorker) or by load()
        Ready,
        Failed,     // no picture: `message` says why
        Refused,    // not decoded ahead: no room for it
        Dropped,    // let go of, or cancelled
    };

    explicit Entry(QString file) : path(std::move(file)) {}

    const QString path;
    Status status = Status::Waiting;
    bool queued = false;
    bool onWorker = false;
    bool stampKnown = false;
    FileStamp stamp;  // the file the picture (or the failure) came from
    Picture picture;
    QString message;
    int holds[3] = {0, 0, 0};  // by Want
    std::int64_t reserved = 0;  // held for its decode on the worker, while held only ahead
    std::atomic<bool> cancel{false};

    struct Notice {
        std::uint64_t id;
        std::function<void(const Outcome&)> settled;
    };
    std::vector<Notice> notices;

    int allHolds() const { return holds[0] + holds[1] + holds[2]; }
    bool heldOnlyAhead() const
    {
        return holds[wantIndex(Want::Ahead)] > 0 && holds[wantIndex(Want::Shown)] == 0
            && holds[wantIndex(Want::Next)] == 0;
    }
    bool settled() const { return status != Status::Waiting && status != Status::Decoding; }
    std::int64_t bytes() const
    {
        return status == Status::Ready ? std::int64_t(picture.image().sizeInBytes()) : 0;
    }
};

struct PictureCache::State {
    using Status = Entry::Status;

    std::mutex mutex;
    std::condition_variable settled;   // a decode has ended, or a worker
    std::condition_variable resumed;   // the wait for a decode is over, or a decode cancelled
    // The picture a window waits for: the other decodes pause meanwhile.
    std::atomic<const Entry*> awaited{nullptr};
    QHash<QString, std::shared_ptr<Entry>> entries;  // the picture of each path, as its file is now
    std::deque<std::shared_ptr<Entry>> queue;        // pictures held Next first
    Runner runner;
    int mostWorkers = 1;
    std::vector<std::shared_ptr<Entry>> decoding;  // by the workers
    bool stopping = false;
    int workers = 0;      // tasks running, or about to
    int busyWorkers = 0;  // decoding (or deciding not to)
    bool decodingAhead = true;
    std::uint64_t lastNotice = 0;
    Statistics statistics;
    std::function<void(const QString&, DecodeEnd, bool)> observer;
    std::function<void(const QString&)> beforeDecode;
    // Lives on the cache's thread; notices go there through it.
    QObject* noticeBoard = nullptr;
    std::weak_ptr<State> self;

    // --- with the mutex held ---

    // The entry of `path` while it can still be the file as `stamp` says; a
    // settled entry of another state of the file is let go of here (its
    // holders keep it).
    std::shared_ptr<Entry> current(const QString& path, const FileStamp& stamp);
    // A new entry for `path`, in place of the one it had.
    std::shared_ptr<Entry> fresh(const QString& path);
    // Queues `entry` for the workers: a picture held next after the others
    // held next, before those held only ahead; starts workers for it.
    void enqueue(const std::shared_ptr<Entry>& entry);
    void dequeue(const std::shared_ptr<Entry>& entry);
    // A worker for every queued picture no worker is about to take, up to
    // mostWorkers.
    void startWorker();
    // What the pictures held only ahead take, and the decodes of such
    // pictures under way.
    std::int64_t aheadBytes(const Entry* except = nullptr) const;
    void noteAheadBytes();
    // Ends a decode: tells those waiting for it.
    void settle(const std::shared_ptr<Entry>& entry, Status status);
    void post(const std::shared_ptr<Entry>& entry, std::uint64_t id);

    // --- without it ---

    // On the cache's thread: the notice `id` of `entry`, unless its hold has
    // been let go of.
    static void deliver(const std::weak_ptr<State>& weak, const std::shared_ptr<Entry>& entry, std::uint64_t id);
    void observe(const QString& path, DecodeEnd end, bool onWorker);
    // On a worker: while a window waits for another picture, its decode goes
    // first.
    void pauseWhileAnotherIsAwaited(const Entry* decoded);
    // A worker: decodes the queued pictures one after another, until there
    // are none.
    void run();
};
