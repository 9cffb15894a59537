#pragma once

#include "imaging/Picture.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// Full-size pictures shared by the windows that show them, and decoded
// ahead, on worker threads, for the windows that will show them next.
//
// A window holds (with a Hold each) the picture it shows and the pictures
// it may show next; the cache keeps a picture exactly as long as someone
// holds it, so it holds a few pictures for each window and nothing else.
// Every picture is kept with the stamp of the file it was decoded from
// (FileStamp.h: modification time, size, file): it is handed out only while
// the file has that stamp still, so a changed file is never shown as it was.
//
// - load(): the picture a window is about to show.  The one held ready when
//   there is one; the one being decoded for it when its decode is under way
//   (waited for, never decoded twice; the other decode pauses meanwhile);
//   otherwise it is decoded there and then, as Picture::load decodes it.
// - hold(path, Want::Ahead): a picture a window may show next, decoded by a
//   worker when it fits in the room for pictures decoded ahead
//   (aheadPictureRoom, MemoryBudget.h, less what the pictures held only
//   ahead and their decodes under way take already); one that does not fit
//   is not decoded ahead at all, and a shown picture that is then held only
//   ahead is let go when it does not fit.  Off with setDecodingAhead(false).
// - holdNext(path, settled): the picture a window shows next whatever it
//   takes (the slide show's next picture), decoded before the pictures held
//   only ahead and bound only by the memory there is, as any picture that
//   is loaded; `settled` says when it is ready or why it cannot be.
// - Letting go of the last hold of a picture drops it; a decode of it that
//   is waiting for a worker is dropped, one under way is cancelled.
//
// The workers are tasks, two at a time (when paging runs ahead of decoding,
// a viewer has the next two pictures decoded at once), run by the runner the
// cache is made with (the program's kept threads) while there are pictures
// to decode ahead.  They only decode: the cache is used from one thread, the
// user-interface thread, which also receives the notices.
class PictureCache {
public:
    enum class Want {
        Shown,  // on the screen: held, never decoded for this hold
        Ahead,  // may be shown next: decoded ahead where it fits, gives way first
        Next,   // is shown next: decoded ahead whatever it takes
    };

    // How a picture held with Want::Next turned out.
    struct Outcome {
        bool ready = false;
        QString message;  // for the user, when not ready
    };

    // What the cache has done so far (for tests and benchmarks).
    struct Statistics {
        int decodedAhead = 0;     // decodes of the worker that gave a picture
        int failedAhead = 0;      // ... that found no picture (or a file that could not be read)
        int cancelledAhead = 0;   // ... that were cancelled on the way
        int refusedAhead = 0;     // pictures not decoded ahead: no room for them
        int served = 0;           // load(): held ready
        int awaited = 0;          // load(): waited for the worker's decode
        int decodedOnLoad = 0;    // load(): decoded by load() itself
        std::int64_t aheadBytes = 0;      // held only ahead now
        std::int64_t mostAheadBytes = 0;  // the most held only ahead at one time
    };

    // How one decode ended, for the observer.
    enum class DecodeEnd { Ready, Failed, Cancelled, Refused };

    class Hold;

    // Runs `task` on another thread; throws std::system_error when it
    // cannot.
    using Runner = std::function<void(std::function<void()> task)>;

    // Without a runner, a worker runs on a thread of its own each time.
    // `workers`: how many pictures are decoded at a time.
    explicit PictureCache(Runner runner = {}, int workers = 2);
    // Cancels every decode and waits for the worker to stop.
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // How load() came by its picture.
    enum class Found { Ready, Awaited, Decoded };

    // The picture `path` names, as the file is now, held as shown; `found`
    // tells how it came.  Throws FileReadError and NotDecodableError
    // (PictureFileErrors.h) as loading it with Picture::load would.
    Hold load(const QString& path, Found* found = nullptr);

    // Holds the picture `path` names for `want` (Ahead; Shown holds only
    // what is there).  A null hold when decoding ahead is off.
    Hold hold(const QString& path, Want want);

    // Holds the picture `path` names as the one shown next.  `settled` runs
    // on the cache's thread, after this returns, once the picture is ready
    // or cannot be: once, and never after the hold has been let go.
    Hold holdNext(const QString& path, std::function<void(const Outcome&)> settled);

    // Whether pictures are decoded ahead (Want::Ahead); on at first.
    void setDecodingAhead(bool on);
    bool decodingAhead() const;

    Statistics statistics() const;

    // Waits until the worker has nothing left to decode.
    void waitUntilIdle();

    // For tests and benchmarks: `observer` runs on the decoding thread at the
    // end of every decode (of the worker, or of load()); `beforeDecode` on the
    // worker before each of its decodes, and may block it.
    void setObserver(std::function<void(const QString& path, DecodeEnd end, bool onWorker)> observer);
    void setBeforeDecode(std::function<void(const QString& path)> beforeDecode);

    struct Entry;
    struct State;

private:
    std::shared_ptr<State> state_;
};

// One window's claim on one picture of the cache; moved, never copied.  Let
// go (destroyed or assigned over) on the cache's thread.
class PictureCache::Hold {
public:
    Hold() = default;
    ~Hold();
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    bool isNull() const { return !entry_; }
    QString path() const;
    // Decoded and kept.
    bool ready() const;
    // The picture when ready, else an empty one.
    Picture picture() const;
    // A hold of the same picture for `want`.
    Hold share(Want want) const;

private:
    friend class PictureCache;
    Hold(std::shared_ptr<State> state, std::shared_ptr<Entry> entry, Want want);
    void release();

    std::shared_ptr<State> state_;
    std::shared_ptr<Entry> entry_;
    Want want_ = Want::Shown;
    std::uint64_t notice_ = 0;  // the settled notice of a Next hold
};
