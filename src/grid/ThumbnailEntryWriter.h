#pragma once

#include "grid/SharedThumbnailCache.h"

#include <QImage>
#include <QSize>

// Writes entries of the shared thumbnail cache (SharedThumbnailCache.h) off
// the grid build's path: a thread of its own encodes and writes them, and it
// runs only when the processors have nothing else to do, so while a folder
// opens its decoding goes first and the entries follow once it is done.
//
// The queue holds at most kQueuedBytes of pixels; an entry beyond that is
// written at once on the thread that hands it over.  Entries still queued
// when the application object goes are dropped (the cache is only a cache:
// the pictures are thumbnailed again next time).  Without an application
// object every entry is written at once.  Safe on any thread.
namespace thumbnailEntries {

inline constexpr qsizetype kQueuedBytes = qsizetype(32) << 20;

// Writes `pixels` as the `flavour` entry for `key` (writeThumbnailEntry), now
// or soon.
void write(const ThumbnailKey& key, ThumbnailFlavour flavour, const QImage& pixels, QSize fullSize);

// Returns once every entry handed over so far is written (or has failed);
// queued entries are written on the calling thread meanwhile.
void waitUntilWritten();

} // namespace thumbnailEntries
