#pragma once

#include "grid/SharedThumbnailCache.h"
#include "grid/ThumbnailLoad.h"
#include "imaging/Picture.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// A picture the grid build decoded that wants an entry in the shared
// thumbnail cache (SharedThumbnailCache.h), as the build found it: which
// file, as it was then, and which entry.  Noted during the build, made into
// the entry after it (ThumbnailEntryWriter.h).
struct EntryCandidate {
    ThumbnailKey key;
    QString path;         // the picture file, absolute
    FileStamp stamp;      // the file as the build read it
    Picture::Kind kind = Picture::Kind::Jpeg;
    // The entry: flavourToStore() of what the build decoded; none records
    // that the picture does not decode (a failure entry).
    std::optional<ThumbnailFlavour> flavour;
    QSize fullSize;       // the picture's size from its header

    // The bytes of the entry's pixels (Format_RGB888, rows of whole words).
    qsizetype entryBytes() const;
};

// Makes the entry of `candidate` and writes it (writeThumbnailEntry,
// writeFailureEntry): the picture is decoded again at the smallest scale
// that covers the entry and reduced smoothly to its entrySize(); a picture
// whose file is no longer as the build read it, or no longer decodes to the
// size it had, gets no entry; nor does a file of the cache itself.  A valid
// entry made meanwhile (by another program) is left as it is.  Gives up once `stopped` returns true, leaving
// nothing under the entry's name.  Returns whether the entry is in place.
// Never throws.
bool makeThumbnailEntry(const EntryCandidate& candidate, const std::function<bool()>& stopped);
