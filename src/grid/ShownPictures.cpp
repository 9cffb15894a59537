/*
 * Keeps the cell list and the selected number in step, emitting each signal only after both are
 * updated. Moves made by select and clearSelection go through setSelected and report the old and
 * new cell. Clearing, removing and reordering adjust the number directly and emit just their own
 * signal.
 */
#include "grid/ShownPictures.h"

QString ShownPictures::name(int N) const
{
    if (N < 1 || N > count())
        return {};
    return cells_.cell(N).LabelName;
}

void ShownPictures::select(int N)
{
    if (N >= 1 && N <= count())
        setSelected(N);
}

void ShownPictures::setSelected(int N)
{
    if (N == selected_)
        return;
    const int previous = selected_;
    selected_ = N;
    Q_EMIT selectionChanged(previous, N);
}

void ShownPictures::clear()
{
    cells_.clear();
    selected_ = 0;
    Q_EMIT cleared();
}

ThumbCell& ShownPictures::append(ThumbCell cell)
{
    ThumbCell& added = cells_.append(std::move(cell));
    Q_EMIT appended(added.number);
    return added;
}

void ShownPictures::remove(int N)
{
    cells_.remove(N);
    // The selection is renumbered without being reported as a move: the
    // caller decides what to select next.
    if (selected_ == N)
        selected_ = 0;
    else if (selected_ > N)
        --selected_;
    Q_EMIT removed(N);
}

void ShownPictures::reorder(const std::vector<int>& order)
{
    // Taken before selected_ is overwritten. With order {2, 0, 1} and cell 1 selected, index 0
    // turns up at n = 2; no selection gives -1, which matches nothing.
    const int selectedIndex = selected_ - 1;
    cells_.reorder(order);
    for (int n = 1; n <= count(); ++n) {
        if (order[size_t(n - 1)] == selectedIndex)
            selected_ = n;
    }
    Q_EMIT reordered();
}

void ShownPictures::rename(int N, const QString& name)
{
    cells_.cell(N).LabelName = name;
    Q_EMIT renamed(N);
}
