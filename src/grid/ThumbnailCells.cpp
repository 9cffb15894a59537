/*
 * Holds the grid's cells in display order and answers which of them lie in an area or under a
 * point. Adding, removing and reordering restore the rule that a cell's number is its index plus
 * one. They also drop the cached answer on whether the cells run top to bottom, as does handing
 * out a writable cell. That answer, worked out again on demand, decides whether an area is
 * searched by halving or gets the whole range.
 */
#include "grid/ThumbnailCells.h"

#include "grid/GridLayout.h"

#include <QFontMetrics>

#include <algorithm>
#include <stdexcept>
#include <string>

const QString& ThumbCell::labelText(int label) const
{
    switch (label) {
    case Name: return LabelName;
    case Dpi: return Labeldpi;
    case Size: return LabelSize;
    default: return LabelTime;
    }
}

QRect ThumbCell::labelRect(int label, const QFontMetrics& metrics) const
{
    // Indexed by label, so the places must stay in the order of the Label enum.
    static constexpr std::array<QPoint, kLabelCount> places{kLabelNamePos, kLabeldpiPos, kLabelSizePos,
                                                           kLabelTimePos};
    const QString& text = labelText(label);
    return QRect(plate.topLeft() + places[label], QSize(metrics.horizontalAdvance(text), metrics.height()));
}

ThumbCell& ThumbnailCells::cell(int N)
{
    if (N < 1 || N > count())
        throw std::out_of_range("no thumbnail cell " + std::to_string(N));
    changed();  // the caller may move it
    return cells_[N - 1];
}

const ThumbCell& ThumbnailCells::cell(int N) const
{
    if (N < 1 || N > count())
        throw std::out_of_range("no thumbnail cell " + std::to_string(N));
    return cells_[N - 1];
}

ThumbCell& ThumbnailCells::append(ThumbCell cell)
{
    changed();
    cell.number = count() + 1;
    cells_.push_back(std::move(cell));
    return cells_.back();
}

void ThumbnailCells::remove(int N)
{
    cell(N);  // throws for a number without a cell
    changed();
    cells_.erase(cells_.begin() + (N - 1));
    for (int n = N; n <= count(); ++n)
        cells_[n - 1].number = n;
}

void ThumbnailCells::reorder(const std::vector<int>& order)
{
    std::vector<ThumbCell> sorted;
    sorted.reserve(cells_.size());
    // Each index must occur exactly once: a cell is moved out when taken, so a repeat would get an
    // emptied one, and an index left out loses its cell.
    for (int index : order)
        sorted.push_back(std::move(cells_.at(index)));
    cells_ = std::move(sorted);
    changed();
    for (int n = 1; n <= count(); ++n)
        cells_[n - 1].number = n;
}

namespace {

int topOf(const ThumbCell& cell, bool platesShown)
{
    return platesShown ? std::min(cell.frame.top(), cell.plate.top()) : cell.frame.top();
}

int bottomOf(const ThumbCell& cell, bool platesShown)
{
    return platesShown ? std::max(cell.frame.bottom(), cell.plate.bottom()) : cell.frame.bottom();
}

} // namespace

bool ThumbnailCells::inOrder(bool platesShown) const
{
    int& known = inOrder_[platesShown ? 1 : 0];
    if (known < 0) {
        known = 1;
        for (size_t i = 1; i < cells_.size() && known; ++i) {
            // Tops and bottoms are both checked because candidatesMeeting halves once by each, and
            // cells of differing heights can have one in order but not the other.
            if (topOf(cells_[i], platesShown) < topOf(cells_[i - 1], platesShown)
                || bottomOf(cells_[i], platesShown) < bottomOf(cells_[i - 1], platesShown))
                known = 0;
        }
    }
    return known == 1;
}

std::pair<int, int> ThumbnailCells::candidatesMeeting(const QRect& area, bool platesShown) const
{
    if (!inOrder(platesShown))
        return {0, count()};
    // Cells wholly above the area come first, cells wholly below it last.
    const auto first = std::partition_point(cells_.begin(), cells_.end(), [&](const ThumbCell& cell) {
        // QRect's bottom() is the last row inside. For an area of rows 100 to 199, a cell ending
        // at 99 is skipped, one starting at 199 is kept and one starting at 200 ends the range.
        return bottomOf(cell, platesShown) < area.top();
    });
    const auto last = std::partition_point(first, cells_.end(), [&](const ThumbCell& cell) {
        return topOf(cell, platesShown) <= area.bottom();
    });
    return {int(first - cells_.begin()), int(last - cells_.begin())};
}

QRect ThumbnailCells::extent(bool platesShown) const
{
    QRect area;
    for (const ThumbCell& cell : cells_) {
        area |= cell.frame;
        if (platesShown)
            area |= cell.plate;
    }
    return area;
}

ThumbnailCells::Hit ThumbnailCells::hitTest(QPoint point, const QFontMetrics& metrics, bool platesShown) const
{
    Hit hit;
    for (const ThumbCell& cell : cells_) {
        if (cell.picture.contains(point)) {
            hit.cell = cell.number;
            hit.part = Hit::Picture;
            return hit;
        }
        if (platesShown && cell.plate.contains(point)) {
            for (int label = 0; label < ThumbCell::kLabelCount; ++label) {
                // The label is clipped to the plate, so text running past its edge cannot be hit
                // there. The loop goes on after a match, so where labels overlap the later one
                // wins.
                if (cell.labelRect(label, metrics).intersected(cell.plate).contains(point)) {
                    hit.cell = cell.number;
                    hit.part = Hit::Label;
                    hit.label = label;
                }
            }
            // A plate hit outside its labels ends the search with an empty hit; later cells are
            // not tried.
            return hit;
        }
    }
    return hit;
}
