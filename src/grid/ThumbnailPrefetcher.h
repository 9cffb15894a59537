#pragma once

#include "grid/ThumbnailLoad.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// Loads the pictures of a grid build ahead of the build, on worker threads.
//
// The build hands over the requests of all listed pictures in list order and
// then takes the results one by one in that same order.  Workers start the
// requests in order too, but never more than `ahead` past the one the build
// takes next, so only a few pictures are ever held ahead of the build (each
// holding only its reduced bitmap once loaded).  Workers only produce
// results: whatever a result means for the user (an error box, a cell, the
// end of the build) is up to the thread that takes it.
//
// Stopping (stop() or the destructor) starts no further request and returns
// once no worker is running any more; results not taken are dropped.  A
// worker busy with a picture finishes that picture first.
//
// The workers are threads kept from one build to the next: starting threads
// anew for every folder costs a build as much as loading a few pictures.
class ThumbnailPrefetcher {
public:
    using Loader = std::function<ThumbnailPicture(const ThumbnailRequest&, ThumbnailScratch&)>;

    // `workers` workers (0: none, take() loads on the calling thread) that
    // load with `loader` (by default loadThumbnail), each with a scratch of
    // its own.  `ahead` is at least 1.
    ThumbnailPrefetcher(std::vector<ThumbnailRequest> requests, int workers, int ahead, Loader loader = {});
    ~ThumbnailPrefetcher();

    ThumbnailPrefetcher(const ThumbnailPrefetcher&) = delete;
    ThumbnailPrefetcher& operator=(const ThumbnailPrefetcher&) = delete;

    int count() const { return int(requests_.size()); }

    // The result of request `index`; requests are taken in order 0, 1, 2, ...
    // Waits while a worker loads it.  A loader that throws gives a result
    // whose `error` holds the exception.
    //
    // When it has to wait and `gather` is given, it waits up to that long
    // for the results after it too (half as many as are loaded ahead), so a
    // caller that shows results only once a frame is woken once for many of
    // them rather than for every one: on a busy machine each wake-up takes
    // a processor from the workers.
    ThumbnailPicture take(int index, std::chrono::nanoseconds gather = std::chrono::nanoseconds(0));

    void stop();

    // One worker per processor, at least one and at most four.
    static int defaultWorkerCount();
    // How far ahead of the build `workers` workers may load.
    static int defaultAhead(int workers);

private:
    struct Slot {
        int index = -1;     // the request the slot holds or is being loaded into
        bool done = false;
        ThumbnailPicture picture;
    };

    void work();
    void workerDone();
    // Whether request `index`, or all from frontier_ to `last`, are loaded.
    bool loaded(int index)
    {
        const Slot& slot = slotOf(index);
        return slot.index == index && slot.done;
    }
    bool loadedThrough(int last);
    ThumbnailPicture load(const ThumbnailRequest& request, ThumbnailScratch& scratch) const;
    Slot& slotOf(int index) { return slots_[size_t(index % ahead_)]; }

    const std::vector<ThumbnailRequest> requests_;
    const int ahead_;
    const Loader loader_;

    std::mutex mutex_;
    std::condition_variable room_;   // workers wait here for room ahead
    std::condition_variable ready_;  // the build waits here for its next result
    int next_ = 0;       // the next request a worker starts
    int frontier_ = 0;   // the request the build takes next
    int awaitedThrough_ = -1;  // the build waits for requests frontier_ up to this one
    int waitingForRoom_ = 0;   // workers waiting on room_
    bool stopping_ = false;
    int running_ = 0;          // workers not yet returned
    std::condition_variable finished_;  // stop() waits here for running_ to reach 0
    std::vector<Slot> slots_;  // request i goes to slot i % ahead_
    int workers_ = 0;
    ThumbnailScratch takerScratch_;  // for loading on the taking thread
};
