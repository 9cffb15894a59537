#pragma once

#include "copy/ColourText.h"

#include <QString>

#include <optional>

// What an index page made earlier gives back for the index dialog, each
// value under the name of the control it goes into.  A value the page does
// not give (or gives as no number) is unset; numbers are as the page has
// them (the dialog's number boxes bring them into their ranges).
struct ExtractedIndex {
    std::optional<ColourValue> BackColor;
    std::optional<ColourValue> FontColor;
    std::optional<ColourValue> TableColor;
    std::optional<int> SpinWidth;   // the table's BORDER
    std::optional<int> SpinSpace;   // CELLSPACING
    std::optional<int> SpinPad;     // CELLPADDING
    std::optional<int> SpinCols;    // cells in the first row
    std::optional<int> SpinEdit1;   // the first cell's WIDTH
    std::optional<QString> TitleEdit;
    std::optional<QString> PreFix;
    // The message that stopped the reading at a colour it could not read
    // ("'clOrange' は整数ではありません"); the values before it are kept.
    QString error;
};

// Reads the page `path` line by line (UTF-8 with or without a byte order
// mark, or Shift-JIS) until it has the body's colours, the table's colour
// and attributes, the caption, the first row's cell count and the first
// cell's width, and the small pictures' prefix (found from a relative link
// and its picture's source), or until the page ends.  Keys are found in any
// letter case.  Texts the page escapes or percent-encodes come back decoded.
//
// Throws FileReadError when the file cannot be opened or read.
ExtractedIndex readIndexPage(const QString& path);
