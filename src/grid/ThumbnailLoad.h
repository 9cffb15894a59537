#pragma once

#include "imaging/DecodedPicture.h"
#include "imaging/FileStamp.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <exception>

// Loading one listed picture for the thumbnail grid: the file PicLoadFile
// would load (the picture or its prepared thumbnail), decoded at the smallest
// JPEG scale that still covers the cell's picture and reduced to exactly that
// size by dropping rows and columns; a bitmap is read at full size and
// reduced the same way.  With the shared thumbnail cache on
// (SharedThumbnailCache.h), a picture itself (not a prepared thumbnail) is
// made from its valid cache entry when there is one, reduced the same way;
// otherwise the pixels just decoded are stored as its entry.  Nothing here
// touches a widget, a cell or the settings, so it runs on any thread (see
// ThumbnailPrefetcher.h).

// Everything loading a listed picture depends on, copied from the main
// window when the build asks for it.
struct ThumbnailRequest {
    QString fileName;     // the listed name, without folder
    QString currentDir;   // CurrentDir
    QString thumbDir;     // ThumbDir; empty = no prepared thumbnails
    QString thumbPrefix;  // ThumbPrefix
    int imageSize = 132;  // ImageSize: the side of the square picture area
    bool sharedCache = false;  // [Thumbnail] SharedCache: read and fill the shared thumbnail cache

    bool operator==(const ThumbnailRequest&) const = default;
};

struct ThumbnailPicture {
    ThumbnailRequest request;
    QString path;           // the file loaded
    bool prepared = false;  // a prepared thumbnail: the plate shows no pixel size
    // The loaded file before and after it was read; a file that changed
    // meanwhile gives unequal stamps.
    FileStamp before;
    FileStamp after;
    // Set when loading threw (the file could not be opened or read, lack of
    // memory): the build reports it when it reaches this file.
    std::exception_ptr error;
    LoadStatus status = LoadStatus::NotDecodable;
    bool tooLarge = false;  // NotDecodable only for the memory it needs (see DecodedPicture.h)
    QSize fullSize;         // the loaded picture's own size (from its header), also when
                            // the cell picture was made from a cache entry
    // fittedPictureSize(fullSize, imageSize), Format_RGB888; null when that
    // size is empty.
    QImage reduced;
};

// Memory a thread keeps from one thumbnail to the next: the full-size pixels
// of the last bitmap read (see ReducedBmp.h).
struct ThumbnailScratch {
    QImage bitmap;
};

// Loads the listed picture `request` names.  Never throws: an error is kept
// in `error`.  Only for names isPictureFileName() accepts; any other name
// gives a NotDecodable picture and opens nothing.  `scratch` belongs to the
// calling thread; the form without it uses a scratch of its own.
ThumbnailPicture loadThumbnail(const ThumbnailRequest& request, ThumbnailScratch& scratch);
ThumbnailPicture loadThumbnail(const ThumbnailRequest& request);

// Whether `picture`, loaded some time ago, is what loadThumbnail(`request`)
// would give now: made for the same request, the same file is chosen, and
// that file has not changed since it was read.
bool isStillCurrent(const ThumbnailPicture& picture, const ThumbnailRequest& request);
