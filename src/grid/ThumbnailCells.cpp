#include "grid/ThumbnailCells.h"

#include "grid/GridLayout.h"

#include <QFontMetrics>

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
    static constexpr std::array<QPoint, kLabelCount> places{kLabelNamePos, kLabeldpiPos, kLabelSizePos,
                                                           kLabelTimePos};
    const QString& text = labelText(label);
    return QRect(plate.topLeft() + places[label], QSize(metrics.horizontalAdvance(text), metrics.height()));
}

ThumbCell& ThumbnailCells::cell(int N)
{
    if (N < 1 || N > count())
        throw std::out_of_range("no thumbnail cell " + std::to_string(N));
    return cells_[N - 1];
}

const ThumbCell& ThumbnailCells::cell(int N) const
{
    return const_cast<ThumbnailCells*>(this)->cell(N);
}

ThumbCell& ThumbnailCells::append(ThumbCell cell)
{
    cell.number = count() + 1;
    cells_.push_back(std::move(cell));
    return cells_.back();
}

void ThumbnailCells::remove(int N)
{
    cell(N);  // throws for a number without a cell
    cells_.erase(cells_.begin() + (N - 1));
    for (int n = N; n <= count(); ++n)
        cells_[n - 1].number = n;
}

void ThumbnailCells::reorder(const std::vector<int>& order)
{
    std::vector<ThumbCell> sorted;
    sorted.reserve(cells_.size());
    for (int index : order)
        sorted.push_back(std::move(cells_.at(index)));
    cells_ = std::move(sorted);
    for (int n = 1; n <= count(); ++n)
        cells_[n - 1].number = n;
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
                if (cell.labelRect(label, metrics).intersected(cell.plate).contains(point)) {
                    hit.cell = cell.number;
                    hit.part = Hit::Label;
                    hit.label = label;
                }
            }
            return hit;
        }
    }
    return hit;
}
