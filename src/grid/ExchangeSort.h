#pragma once

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

// The order of the program's sorts: the exchange sort, which for i = 0..n-2
// and j = i+1..n-1 swaps the records at i and j at once when they are out of
// order.  Its result is ordered by key and leaves records with equal keys in
// an order of its own (it is not stable); this computes exactly that order in
// O(n log n).
//
// `rank[p]` is the dense rank (0 = first in the wanted order) of the record at
// position p; the result lists the positions in the order the exchange sort
// leaves them.
std::vector<int> exchangeSortOrder(const std::vector<int>& rank, int rankCount);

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

// The collation of file names and plate texts: the user's locale (the
// system's, not the program's Japanese default), letter case ignored;
// Japanese where the locale is C.
QCollator nameCollator();

// Tests stand in another user's locale for the system's; an empty one
// restores the system's.
void setUserLocaleForTesting(const std::optional<QLocale>& locale);
