#pragma once

#include "copy/ColourText.h"

#include <QString>

// What the index dialog's make action hands to the copy run for the page:
// its name and title, colours, table attributes, pictures per row and link
// style.  Kept until the next make action.
struct IndexPageState {
    QString IndexFileName;              // the page's name without ".htm"
    QString IndexTitle;                 // the table's caption
    ColourValue IndexBackColor = 0x00D0D0FF;
    ColourValue IndexTextColor = 0x00000080;
    ColourValue IndexTableColor = 0x00B0B0FF;
    int IndexLinkPattern = 0;           // 0 relative links, 1 absolute
    int IndexCols = 5;                  // pictures per row, 1-99
    int IndexBorder = 8;
    int IndexCellSpacing = 5;
    int IndexCellPadding = 3;
};

// Which lines the info rows under the pictures hold ([IndexHTML] InfoName,
// InfoSize, InfoTime as stored): a row appears when any is not 0, and holds
// a line for each that is 1.
struct IndexInfo {
    int InfoName = 0;
    int InfoSize = 0;
    int InfoTime = 0;

    bool wanted() const { return InfoName != 0 || InfoSize != 0 || InfoTime != 0; }
};
