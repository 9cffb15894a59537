#include "browser/FolderListing.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <ctime>
#include <numeric>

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

// ---------------------------------------------------------------------------
// The exchange sort in O(n log n).
//
// The sort of the sort menu is the exchange sort: for i = 0..n-2 and
// j = i+1..n-1 the records at i and j swap when the one at i should come
// after the one at j.  Its result is ordered by key; what needs care is the
// order it leaves among records with equal keys.  Write "smaller" for "comes
// earlier in the wanted order".
//
// One pass of the inner loop for a fixed i walks the rest of the list
// R = x0 x1 ... (x0 at i) and swaps whenever it meets a record smaller than
// the one currently at i.  So the records that move are the left-to-right
// strict minima of R, r0 = x0, r1, ..., rk: rk (the first smallest record)
// ends at i, and every other r(t) lands on the slot r(t+1) had.  Nothing
// else moves.
//
// Fix a key v and look only at the records whose key is <= v: the ones equal
// to v ("V") and the smaller ones ("L").  Records with greater keys never
// change their relative order:
//  * the minima of R with key <= v are exactly the minima of that
//    subsequence (a record > v can neither be passed by one of them nor
//    hide one), and each of them still lands on the next minimum's slot, so
//    the subsequence itself goes through the same pass of the exchange sort;
//  * in that pass either the subsequence starts with an L (then every
//    minimum is an L and the V records keep their places), or it starts with
//    a V record e, the only V among the minima, which jumps onto the slot of
//    the first L; the L's only pass along among themselves.
// As a word over {V, L}: each pass deletes the first letter if it is an L,
// otherwise deletes the first letter e and writes e over the first L.  Once
// no L is left the V records come out one per pass in their current order.
// Cutting the word at its L's into blocks of V's, B0 L B1 L ... L Bm, a pass
// turns B0 L B1 into rot(B0) B1, where rot moves the first record to the
// end.  Reading the V's and L's of the original list from left to right that
// is: a V is appended to a queue, an L rotates the queue by one.  The final
// queue is the order of the records with key v.
//
// Per key the queue is kept as a circular array A with a start `offset`
// (queue = A[offset..] A[..offset)): appending inserts at `offset` and moves
// `offset` one on, c rotations move `offset` c on (mod the size).  The
// number of smaller records between two V's comes from a Fenwick tree over
// the positions of the records already placed, and the array A is rebuilt
// from the insertion indices backwards, each record taking the k-th still
// free slot.  Each step is O(log n).

class Fenwick {
public:
    // `allOnes`: every position starts with count 1, otherwise 0.
    explicit Fenwick(int size, bool allOnes = false) : tree_(size + 1, 0)
    {
        if (allOnes)
            for (int i = 1; i <= size; ++i)
                tree_[i] = i & -i;
    }

    void add(int position, int delta)
    {
        for (int i = position + 1; i < int(tree_.size()); i += i & -i)
            tree_[i] += delta;
    }

    // Sum over the positions [0, end).
    int prefix(int end) const
    {
        int sum = 0;
        for (int i = end; i > 0; i -= i & -i)
            sum += tree_[i];
        return sum;
    }

    // The position at which the running sum reaches `k` (k >= 1).
    int findKth(int k) const
    {
        int position = 0;
        int step = 1;
        while (step * 2 < int(tree_.size()))
            step *= 2;
        for (; step > 0; step /= 2) {
            const int next = position + step;
            if (next < int(tree_.size()) && tree_[next] < k) {
                position = next;
                k -= tree_[next];
            }
        }
        return position; // 0-based: the 1-based index position + 1
    }

private:
    std::vector<int> tree_;
};

// `rank[p]` is the dense rank (0 = first) of the record at position p.
// Returns the positions in the order the exchange sort leaves them.
std::vector<int> exchangeSortOrder(const std::vector<int>& rank, int rankCount)
{
    const int n = int(rank.size());

    // The positions of each rank, ascending.
    std::vector<int> first(rankCount + 1, 0);
    for (int r : rank)
        ++first[r + 1];
    std::partial_sum(first.begin(), first.end(), first.begin());
    std::vector<int> members(n);
    {
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (int p = 0; p < n; ++p)
            members[fill[rank[p]]++] = p;
    }

    std::vector<int> order;
    order.reserve(n);
    Fenwick placed(n); // positions of the records with a smaller rank
    int placedCount = 0;
    std::vector<int> insertAt;
    std::vector<int> circle;

    for (int r = 0; r < rankCount; ++r) {
        const int* group = members.data() + first[r];
        const int size = first[r + 1] - first[r];
        if (size == 1) {
            order.push_back(group[0]);
        } else {
            insertAt.resize(size);
            int offset = 0;
            int smallerBefore = placed.prefix(group[0]);
            for (int j = 0; j < size; ++j) {
                insertAt[j] = offset;
                offset = (offset + 1) % (j + 1);
                const int smallerUpToNext = j + 1 < size ? placed.prefix(group[j + 1]) : placedCount;
                offset = int((int64_t(offset) + (smallerUpToNext - smallerBefore)) % (j + 1));
                smallerBefore = smallerUpToNext;
            }
            circle.assign(size, 0);
            Fenwick freeSlots(size, true);
            for (int j = size - 1; j >= 0; --j) {
                const int slot = freeSlots.findKth(insertAt[j] + 1);
                circle[slot] = group[j];
                freeSlots.add(slot, -1);
            }
            for (int t = 0; t < size; ++t)
                order.push_back(circle[(offset + t) % size]);
        }
        for (int j = 0; j < size; ++j)
            placed.add(group[j], 1);
        placedCount += size;
    }
    return order;
}

// Dense ranks of the records 0..n-1 under `less` (a strict weak order).
template <typename Less>
std::vector<int> denseRanks(int n, Less less, int& rankCount)
{
    std::vector<int> byKey(n);
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), less);
    std::vector<int> rank(n);
    int current = -1;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || less(byKey[k - 1], byKey[k]))
            ++current;
        rank[byKey[k]] = current;
    }
    rankCount = current + 1;
    return rank;
}

QCollator nameCollator()
{
    QLocale locale;
    // The C locale has no collation rules of its own; the program's home is
    // Japanese, so sort names the Japanese way there.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Japanese, QLocale::Japan);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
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
        struct stat info {};
        if (fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        AList item;
        item.Name = QFile::decodeName(entry->d_name);
        item.Size = qint64(info.st_size);
        item.Time = packLocalTime(info.st_mtim.tv_sec);
        list.push_back(std::move(item));
    }
    closedir(dir);
    return list;
}

void sortImageList(ImageList& list, int type, int asc)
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
