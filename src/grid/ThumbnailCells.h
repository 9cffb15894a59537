#pragma once

#include "grid/CellPictureStore.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class QFontMetrics;

// One shown picture of the grid: cell N with its frame, its reduced picture
// and its information plate.  Rectangles are in grid coordinates.
struct ThumbCell {
    int number = 0;       // N, from 1, in display order
    QRect frame;          // PanelDoc<N>
    QRect picture;        // TheImage<N>
    QRect plate;          // PanelInfo<N>
    QString LabelName;    // the file name without folder
    QString Labeldpi;     // "640×480(ﾋﾟｸｾﾙ)", empty for a prepared thumbnail
    QString LabelSize;    // "1.13KB"
    QString LabelTime;    // "1999/ 3/ 5"
    CellPicture bitmap;   // the reduced picture, picture.size() (empty when a side fits to 0); Format_RGB888

    enum Label { Name = 0, Dpi = 1, Size = 2, Time = 3 };
    static constexpr int kLabelCount = 4;
    const QString& labelText(int label) const;
    // A label sized to its text, at its place on the plate.
    QRect labelRect(int label, const QFontMetrics& metrics) const;
};

// The cells of the grid in display order: cell N is at index N - 1, and its
// number is always N.
class ThumbnailCells {
public:
    int count() const { return static_cast<int>(cells_.size()); }
    bool isEmpty() const { return cells_.empty(); }

    // Cell N (1-based); throws std::out_of_range for a number without a cell.
    ThumbCell& cell(int N);
    const ThumbCell& cell(int N) const;

    // Adds a cell at the end and gives it the next number.
    ThumbCell& append(ThumbCell cell);
    void clear()
    {
        cells_.clear();
        changed();
    }

    // Where the cells' pictures are kept: only the recently painted ones in
    // memory (CellPictureStore.h).
    const std::shared_ptr<CellPictureStore>& pictureStore() const { return store_; }

    // Removes cell N; the cells behind it move up and take the numbers
    // N, N + 1, ...
    void remove(int N);

    // Puts the cells in a new order: new cell N is the cell that was at index
    // order[N - 1] (0-based), and it takes number N.
    void reorder(const std::vector<int>& order);

    // The area all frames (and plates, when shown) cover.
    QRect extent(bool platesShown) const;

    // Indexes [first, last) of the cells that may meet `area`: every cell
    // whose frame (or plate, when shown) meets it lies in the range.  Found
    // by halving while the cells lie in reading order, top to bottom (as the
    // grid places them); the whole range otherwise.
    std::pair<int, int> candidatesMeeting(const QRect& area, bool platesShown) const;

    // What lies under a point: the picture of a cell, one of its plate's
    // labels, or nothing (0).
    struct Hit {
        int cell = 0;
        enum Part { Nothing, Picture, Label } part = Nothing;
        int label = -1;
    };
    Hit hitTest(QPoint point, const QFontMetrics& metrics, bool platesShown) const;

    std::vector<ThumbCell>::const_iterator begin() const { return cells_.begin(); }
    std::vector<ThumbCell>::const_iterator end() const { return cells_.end(); }

private:
    void changed() { inOrder_ = {-1, -1}; }
    bool inOrder(bool platesShown) const;

    std::vector<ThumbCell> cells_;
    // Whether the cells' tops and bottoms never decrease, with plates hidden
    // and shown; -1 until worked out after a change.
    mutable std::array<int, 2> inOrder_{-1, -1};
    std::shared_ptr<CellPictureStore> store_ = CellPictureStore::create();
};
