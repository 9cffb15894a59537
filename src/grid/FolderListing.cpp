#include "grid/FolderListing.h"

#include "files/PartialFile.h"
#include "grid/ExchangeSort.h"
#include "platform/Profile.h"
#include "platform/SettingsTable.h"

#include <QCollatorSortKey>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// 1980-01-01 00:00:00 and 2107-12-31 23:59:58, the ends of the MS-DOS range.
constexpr int32_t kEarliestDos = 0x00210000;
constexpr int32_t kLatestDos = static_cast<int32_t>(0xFF9FBF7Du);

int32_t packDos(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 1980)
        return kEarliestDos;
    if (year > 2107)
        return kLatestDos;
    second = std::min(second, 59); // a leap second counts as :58
    const uint32_t date = uint32_t(year - 1980) << 9 | uint32_t(month) << 5 | uint32_t(day);
    const uint32_t time = uint32_t(hour) << 11 | uint32_t(minute) << 5 | uint32_t(second / 2);
    return static_cast<int32_t>(date << 16 | time);
}

int32_t packLocalTime(time_t seconds)
{
    struct tm local {};
    if (!localtime_r(&seconds, &local))
        return seconds < 0 ? kEarliestDos : kLatestDos;
    return packDos(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min, local.tm_sec);
}

} // namespace

int32_t dosDateTime(const QDateTime& localTime)
{
    if (!localTime.isValid())
        return kEarliestDos;
    const QDateTime local = localTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return packDos(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                   time.second());
}

DosDate dosDate(int32_t packed)
{
    const uint32_t bits = static_cast<uint32_t>(packed);
    return DosDate{int((bits >> 25) & 0x7F) + 1980, int((bits >> 21) & 0x0F),
                   int((bits >> 16) & 0x1F)};
}

ImageList listFolder(const QString& folder)
{
    ImageList list;
    const QByteArray path = QFile::encodeName(folder);
    if (path.isEmpty())
        return list;
    DIR* dir = opendir(path.constData());
    if (!dir)
        return list;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        // Entries the directory already names as something else are skipped
        // without a stat; links and unknown types are looked at through
        // fstatat, which follows links but never opens the file (a FIFO
        // would block an open).
        switch (entry->d_type) {
        case DT_REG:
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            continue;
        }
        // A name that is not valid in the file-name encoding (UTF-8) does not
        // survive the way to a QString and back, so the program could never
        // open, copy or rename that file: it is left out, like a file that
        // is not there.
        const QString name = QFile::decodeName(entry->d_name);
        if (QFile::encodeName(name) != entry->d_name)
            continue;
        // The program's own files of a write going on (or cut off) are no
        // files of the user's.
        if (isPartialFileName(name))
            continue;
        struct stat info {};
        if (fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        AList item;
        item.Name = name;
        item.Size = qint64(info.st_size);
        item.Time = packLocalTime(info.st_mtim.tv_sec);
        list.push_back(std::move(item));
    }
    closedir(dir);
    return list;
}

void sortListing(ImageList& list, int type, int asc)
{
    const int n = int(list.size());
    if (n < 2 || type < SortByName || type > SortByTime)
        return;

    int rankCount = 0;
    std::vector<int> rank;
    if (type == SortByName) {
        const QCollator collator = nameCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (const AList& item : list)
            keys.push_back(collator.sortKey(item.Name.toLower()));
        rank = denseRanks(n, [&](int a, int b) { return keys[a].compare(keys[b]) < 0; }, rankCount);
    } else if (type == SortBySize) {
        rank = denseRanks(n, [&](int a, int b) { return list[a].Size < list[b].Size; }, rankCount);
    } else {
        rank = denseRanks(n, [&](int a, int b) { return list[a].Time < list[b].Time; }, rankCount);
    }
    if (asc != 0)
        for (int& r : rank)
            r = rankCount - 1 - r;

    const std::vector<int> order = exchangeSortOrder(rank, rankCount);
    ImageList sorted;
    sorted.reserve(n);
    for (int p : order)
        sorted.push_back(std::move(list[p]));
    list = std::move(sorted);
}

ImageList listInSortOrder(const QString& folder, const Profile& settings)
{
    ImageList list = listFolder(folder);
    const auto type = static_cast<quint16>(setting::SortType.read(settings));
    const auto asc = static_cast<quint16>(setting::SortAsc.read(settings));
    if (list.size() >= 2)
        sortListing(list, type, asc);
    return list;
}
