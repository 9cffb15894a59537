#pragma once

#include "grid/ThumbnailCells.h"

#include <QObject>
#include <QString>

#include <vector>

// The pictures the main window shows, and the one of them that is selected.
// It is the only record of both: the file list window's list follows its
// signals, and the painted grid shows what it holds (it repaints the
// selection by itself; other changes are repainted by whoever makes them).  Cell N (from 1) always has
// number N; deleting or re-sorting cells renumbers them and the selection
// stays with its picture.
class ShownPictures : public QObject {
    Q_OBJECT
public:
    int count() const { return cells_.count(); }
    bool isEmpty() const { return cells_.isEmpty(); }

    // Cell N; throws std::out_of_range for a number without a cell.
    ThumbCell& cell(int N) { return cells_.cell(N); }
    const ThumbCell& cell(int N) const { return cells_.cell(N); }
    const ThumbnailCells& cells() const { return cells_; }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

    // The file name of cell N (without folder); empty for a number without a
    // cell.
    QString name(int N) const;

    // The selected cell; 0 when none is.
    int SelectedThumb() const { return selected_; }
    // Selects cell N (a number without a cell selects nothing).
    void select(int N);
    void clearSelection() { setSelected(0); }
    // The file name of the selected cell; empty when none is selected.
    QString selectedName() const { return name(selected_); }

    // Removes every cell; nothing is selected.
    void clear();
    // Adds a cell at the end with the next number.
    ThumbCell& append(ThumbCell cell);
    // Removes cell N; the cells behind it move up.  A selected cell N leaves
    // nothing selected (the caller selects what comes next); a selected cell
    // behind it stays selected under its new number.
    void remove(int N);
    // New cell N is the cell that was at index order[N - 1] (0-based); the
    // selected picture stays selected under its new number.
    void reorder(const std::vector<int>& order);
    // Cell N's file now has the name `name`.
    void rename(int N, const QString& name);

Q_SIGNALS:
    void cleared();
    void appended(int N);
    void removed(int N);
    void reordered();
    void renamed(int N);
    // The selection moved from cell `previous` to cell `current` (0 = none).
    void selectionChanged(int previous, int current);

private:
    void setSelected(int N);

    ThumbnailCells cells_;
    int selected_ = 0;
};
