#pragma once

class Profile;

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

// One listed file of a folder.
struct AList {
    QString Name;      // file name without folder
    qint64 Size = 0;   // size in bytes (64-bit: a 3 GiB file shows as 3 GiB)
    int32_t Time = 0;  // local last-write time packed as an MS-DOS date-time
};

using ImageList = std::vector<AList>;

// The sort keys of the sort menu, as stored in [Sort] Type.
enum SortType : int { SortByName = 0, SortBySize = 1, SortByTime = 2 };

// Packs a local date-time the MS-DOS way: high 16 bits the date (year - 1980,
// month, day), low 16 bits the time (hour, minute, seconds / 2).  Anything
// before 1980-01-01 00:00:00 packs as that moment; anything after the last
// representable moment (2107-12-31 23:59:58) as that one.
int32_t dosDateTime(const QDateTime& localTime);

// The date part of a packed time.
struct DosDate { int year; int month; int day; };
DosDate dosDate(int32_t packed);

// Lists the regular files of `folder` (and links to regular files), in the
// order the file system returns them.  Folders, FIFOs, sockets and devices
// are skipped without being opened; hidden and read-only files are listed.
// Names that are not valid UTF-8 are left out: they cannot be named back;
// so are the program's temporary files (isPartialFileName).
// A folder that does not exist or cannot be read yields an empty list.
ImageList listFolder(const QString& folder);

// Puts `list` in the order of the exchange sort: for i from 0 to n-2, for j
// from i+1 to n-1, the records at i and j are exchanged at once when out of
// order.  Equal keys are never exchanged directly, but the order among them
// follows those exact steps.  `type` and `asc` are the 16-bit values of
// [Sort] Type and Asc: type 0 name (locale-aware, case-insensitive), 1 size,
// 2 time, anything else leaves the list as it is; asc 0 ascending, any other
// value descending.
void sortListing(ImageList& list, int type, int asc);

// The files of `folder` in the order [Sort] Type and Asc of `settings` give
// (read at every call; only the low 16 bits of the stored numbers count).
ImageList listInSortOrder(const QString& folder, const Profile& settings);
