#pragma once

// What commands that change the shown pictures need of the window showing
// them: building the grid anew, selecting a cell as the mouse does,
// re-arranging, repainting, and sorting again.  The main window provides it.
class PictureWindow {
public:
    virtual ~PictureWindow() = default;

    // Rebuilds the grid for the folder source as it is; ReportEmpty = 1
    // tells the user when the folder has nothing to show.
    virtual void DisplayImage(int ReportEmpty) = 0;
    // Whether pictures are shown (the 表示 menu is there).
    virtual bool picturesShown() const = 0;

    // Selects cell N as pointing at it does: frame, popup caption, file
    // list, scrolled into view.
    virtual void Image1MouseMove(int N) = 0;
    // Puts every cell at the place of its number.
    virtual void RePlaceClick() = 0;
    virtual void repaintCell(int N) = 0;
    // After a rename: sorts the cells again when they are in name order.
    virtual void sortAgainIfByName() = 0;
    // The last shown picture went away: the commands that need pictures
    // are switched off and the grid shrinks to nothing.
    virtual void noPicturesLeft() = 0;
};
