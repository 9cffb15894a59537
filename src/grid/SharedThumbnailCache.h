#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// The thumbnail cache the desktop's picture programs share, in
// sharedThumbnailFolder() (platform/SharedThumbnailFolder.h):
//
//   normal/<name>   at most 128 pixels on the longer side
//   large/<name>    at most 256 pixels on the longer side
//   fail/zelvora-<version>/<name>   pictures this program cannot decode
//
// <name> is the MD5 sum of the picture's file URI in lower-case hex plus
// ".png".  Each entry is a PNG file whose text chunks carry Thumb::URI (that
// URI) and Thumb::MTime (the picture file's modification time in whole
// seconds, decimal), and may carry Thumb::Size (its size in bytes).  An entry
// counts only while these still describe the file: a file changed since is
// thumbnailed anew, whoever wrote the entry.
//
// Entries are written to a temporary file beside their final name and renamed
// into place, readable by the owner only; the folders made on the way are
// private to the owner too.  A writing that is stopped (see `stopped` below)
// removes its temporary file and leaves the final name as it was.
//
// File logic only, no widgets: safe on any thread.  Nothing here throws: a
// missing, unreadable or corrupt entry reads as no entry, and an entry that
// cannot be written is left out.

enum class ThumbnailFlavour { Normal, Large };

// 128 for normal/, 256 for large/.
int flavourSide(ThumbnailFlavour flavour);

// The picture file an entry stands for, as the file system describes it now.
struct ThumbnailKey {
    QByteArray uri;                 // fileUri() of its absolute path
    std::int64_t mtimeSeconds = 0;  // modification time, whole seconds
    std::int64_t size = 0;          // bytes
};
ThumbnailKey thumbnailKey(const QString& absolutePath, std::int64_t mtimeSeconds, std::int64_t size);

// The file URI of an absolute path as GLib writes it (most programs filling
// the cache are built on GLib, and an entry is found by the MD5 sum of this
// very text): "file://" and the path's bytes, every byte other than a letter,
// a digit or one of  - _ . ~ ! $ & ' ( ) * + , = : @ /  written as %XX in
// upper-case hex.  (QUrl leaves "[", "]" and ";" as they are and would miss
// the entries of such names.)
QByteArray fileUri(const QString& absolutePath);

// "<md5 of uri, lower-case hex>.png".
QString entryFileName(const QByteArray& uri);

// Where the entries for `uri` live; empty when the system names no cache folder.
QString entryPath(const QByteArray& uri, ThumbnailFlavour flavour);
QString failureEntryPath(const QByteArray& uri);

// Whether `absolutePath` lies in the shared thumbnail folder: the cache never
// keeps thumbnails of its own files.
bool isInsideThumbnailFolder(const QString& absolutePath);

// The valid `flavour` entry for `key` in Format_RGB888, or a null image.
QImage readThumbnailEntry(const ThumbnailKey& key, ThumbnailFlavour flavour);

// Asked along the way of writing an entry (before encoding, before writing,
// before renaming): true gives the writing up.  Empty: never.
using WriteStopped = std::function<bool()>;

// Writes `pixels` as the `flavour` entry for `key`, a picture of `fullSize`
// pixels (recorded as Thumb::Image::Width and Height).  The pixels are
// stored as they are.  Returns whether the entry is in place.
bool writeThumbnailEntry(const ThumbnailKey& key, ThumbnailFlavour flavour, const QImage& pixels, QSize fullSize,
                         const WriteStopped& stopped = {});

// Whether this program has recorded that the file of `key`, as it is now, does
// not decode; and recording it.
bool hasFailureEntry(const ThumbnailKey& key);
bool writeFailureEntry(const ThumbnailKey& key, const WriteStopped& stopped = {});

// The size of a `flavour` entry for a picture of `fullSize`: fitted into
// side x side keeping the aspect (rounded, at least 1), never enlarged.
QSize entrySize(QSize fullSize, ThumbnailFlavour flavour);

// Whether an entry of `entry` pixels can stand for a picture of `fullSize` shown
// at `fitted`: its aspect is the picture's (within a pixel; a picture turned
// by its Exif orientation is not), and it is the whole picture or at least as
// long as `fitted` on the longer side.
bool entryServes(QSize entry, QSize fullSize, QSize fitted);

// Which entry files for `key` exist at all (valid or not): a quick look,
// asked for every picture a build loads, before reading the picture's header
// for findThumbnailEntry or the failure entry for hasFailureEntry.
struct EntryFiles {
    bool thumbnail = false;  // large/ or normal/
    bool failure = false;
};
EntryFiles lookForEntryFiles(const ThumbnailKey& key);

// While one lives (a grid build), lookForEntryFiles looks for entries only in
// the entry folders (large/, normal/, this program's fail/) that were there
// when the first of them began: a folder that is not there is looked at once
// for the whole build instead of once for every picture (each look is a call
// into the system).  A folder made meanwhile is looked into from the next
// build on.
class EntryFolderSnapshot {
public:
    EntryFolderSnapshot();
    ~EntryFolderSnapshot();
    EntryFolderSnapshot(const EntryFolderSnapshot&) = delete;
    EntryFolderSnapshot& operator=(const EntryFolderSnapshot&) = delete;
};

// The valid entry for `key` a cell picture of `fitted` pixels of a picture
// of `fullSize` can be made from: large/ first, else normal/.  Null when
// neither serves.
QImage findThumbnailEntry(const ThumbnailKey& key, QSize fullSize, QSize fitted);

// The entry that decoded pixels of `decoded` size of a picture of `fullSize`
// cover without enlarging: large when they reach entrySize(large), else
// normal when they reach entrySize(normal), else none.
std::optional<ThumbnailFlavour> flavourToStore(QSize decoded, QSize fullSize);
