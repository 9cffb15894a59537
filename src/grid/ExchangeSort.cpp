#include "grid/ExchangeSort.h"

#include <QLocale>

#include <numeric>

namespace {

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
} // namespace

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

namespace {

std::optional<QLocale>& userLocaleForTesting()
{
    static std::optional<QLocale> locale;
    return locale;
}

} // namespace

void setUserLocaleForTesting(const std::optional<QLocale>& locale)
{
    userLocaleForTesting() = locale;
}

QCollator nameCollator()
{
    // Names sort by the rules of the user's own language (the program's
    // default locale is Japanese whatever the system's).
    QLocale locale = userLocaleForTesting().value_or(QLocale::system());
    // The C locale has no collation rules of its own; the program's home is
    // Japanese, so sort names the Japanese way there.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Japanese, QLocale::Japan);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

