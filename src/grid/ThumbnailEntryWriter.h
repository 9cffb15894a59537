#pragma once

#include "grid/ThumbnailEntryMaker.h"

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Writes entries of the shared thumbnail cache (SharedThumbnailCache.h) off
// the grid build's path.  While a folder opens, its build only notes which
// pictures want an entry (a few hundred bytes each: no pixels are kept, nothing
// is reduced or encoded); a thread of its own makes and writes the entries
// once the build has ended, only when the processors have nothing else to do
// (even at the lowest priority, encoding entries beside the build's decoding
// slowed a folder of thousands of small pictures by a quarter on two cores:
// the caches and the memory the two share).
//
// Each opening has a share: the candidates noted since the last build began
// stand for at most shareBytes of entry pixels; later ones are left out, and
// found missing (and noted) by a later opening, so a large folder is cached
// over a few openings.  Starting a build stops the writing at once: the entry
// under way is abandoned before it takes its final name, and the candidates
// still waiting are dropped (the new build notes again what it misses).
// Closing stops it the same way.  Every entry is written to a temporary file
// and renamed into place, so whatever stops the writing, only complete
// entries stand under an entry's name.
//
// Safe on any thread.
class ThumbnailEntryWriter {
public:
    // Makes the entry of one candidate; the function gives up (writing
    // nothing under the final name) once `stopped` returns true.
    using Maker = std::function<bool(const EntryCandidate&, const std::function<bool()>& stopped)>;

    static constexpr qsizetype kShareBytes = qsizetype(32) << 20;

    explicit ThumbnailEntryWriter(Maker maker = makeThumbnailEntry, qsizetype shareBytes = kShareBytes,
                                  bool idlePriority = true);
    ~ThumbnailEntryWriter();
    ThumbnailEntryWriter(const ThumbnailEntryWriter&) = delete;
    ThumbnailEntryWriter& operator=(const ThumbnailEntryWriter&) = delete;

    // Notes a candidate; false when it is left out (this opening's share is
    // used up, or the writer is closed).  Outside a build its entry is
    // written soon; during one, once the build has ended.
    bool note(EntryCandidate candidate);

    // A build begins: the writing stops at once, what waits is dropped, and
    // nothing is written until every build begun has ended.
    void buildBegins();
    void buildEnds();

    // Returns once every candidate noted so far outside a build is written
    // (or given up); waiting ones are made on the calling thread meanwhile.
    void waitUntilWritten();

    // The program closes: the writing stops at once, for good.
    void close();

private:
    bool stoppedSince(unsigned generation) const;
    void run();
    void startThread();

    Maker maker_;
    const qsizetype shareBytes_;
    const bool idlePriority_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<EntryCandidate> waiting_;
    qsizetype notedBytes_ = 0;  // of the candidates noted for this opening
    int writing_ = 0;           // candidates being made just now
    int builds_ = 0;            // builds under way: nothing is written meanwhile
    bool closed_ = false;
    // Counts the stops: an entry begun under an earlier count is abandoned.
    std::atomic<unsigned> generation_{0};
    std::thread thread_;
};

// The program's own writer, closed with the application object (the entries
// not yet written are left for a later opening).  Without an application
// object every candidate is made at once, on the thread that notes it.
namespace thumbnailEntries {

bool note(EntryCandidate candidate);
void waitUntilWritten();

// Lives as long as a grid build: see ThumbnailEntryWriter::buildBegins; the
// build looks into the entry folders there were when it began
// (EntryFolderSnapshot in SharedThumbnailCache.h).
class Build {
public:
    Build();
    ~Build();
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;

private:
    EntryFolderSnapshot folders_;
};

} // namespace thumbnailEntries
