#pragma once

// What commands that change the shown pictures need of the window showing
// them: selecting a cell as the mouse does, re-arranging, repainting, and
// sorting again.  The main window provides it.
class PictureWindow {
public:
    virtual ~PictureWindow() = default;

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
