#pragma once

#include "grid/SharedThumbnailCache.h"

#include <QImage>
#include <QSize>

// Writes entries of the shared thumbnail cache (SharedThumbnailCache.h) off
// the grid build's path: a thread of its own encodes and writes them once no
// build is under way (see Hold), and only when the processors have nothing
// else to do, so while a folder opens its decoding goes first and the
// entries follow once it is done.
//
// The queue holds at most kQueuedBytes of pixels; an entry beyond that is
// dropped, as are entries still queued when the application object goes
// (the cache is only a cache: those pictures are thumbnailed again next
// time).  Writing them at once instead would make the build wait for
// them: a folder of thousands of pictures opens much faster than their
// entries are encoded.  Without an application object every entry is
// written at once.  Safe on any thread.
namespace thumbnailEntries {

inline constexpr qsizetype kQueuedBytes = qsizetype(32) << 20;

// Whether an entry of `bytes` of pixels handed over now would be kept.
bool hasRoomFor(qsizetype bytes);

// Writes `pixels` as the `flavour` entry for `key` (writeThumbnailEntry)
// soon; false when the entry is dropped.
bool write(const ThumbnailKey& key, ThumbnailFlavour flavour, const QImage& pixels, QSize fullSize);

// Returns once every entry handed over so far is written (or has failed);
// queued entries are written on the calling thread meanwhile.
void waitUntilWritten();

// While a Hold lives (a grid build), the writer's thread writes nothing:
// even at the lowest priority, encoding entries beside the build's decoding
// slowed a folder of thousands of small pictures by a quarter (the caches
// and the memory the two share).  Entries handed over meanwhile wait in the
// queue.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

} // namespace thumbnailEntries
