#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The geometry of the thumbnail grid.  Every cell N (from 1) is a square slot
// holding a bevelled frame with the reduced picture, and below it an
// information plate 132 x 51 pixels with four labels.  All fractions are
// truncated toward zero.
struct GridMetrics {
    int imageSize = 132;     // side of the square picture area
    int frameMargin = 10;    // distance from the frame's outer edge to the picture
    int plateHidden = 0;     // 0 plates shown, otherwise hidden
    int colCount = 1;

    int frameSide() const { return imageSize + 2 * frameMargin; }
    // A slot is as wide as a frame, or as the plate when that is wider and shown.
    int slotWidth() const;
    int rowPitch() const;
    bool platesShown() const { return plateHidden == 0; }
};

inline constexpr int kPlateWidth = 132;
inline constexpr int kPlateHeight = 51;
inline constexpr int kGridLeftMargin = 6;
inline constexpr int kGridTopMargin = 1;

// Label positions inside a plate.
inline constexpr QPoint kLabelNamePos{10, 5};
inline constexpr QPoint kLabeldpiPos{10, 20};
inline constexpr QPoint kLabelSizePos{10, 35};
inline constexpr QPoint kLabelTimePos{70, 35};

// The number of columns that fit in a client area `clientWidth` pixels wide;
// at least one.
int CalcCol(int clientWidth, const GridMetrics& metrics);

// Top of cell N's slot, and left of its frame before a portrait picture
// narrows it.
int GetPanelDocTop(int N, const GridMetrics& metrics);
int GetPanelDocLeft(int N, const GridMetrics& metrics);

// Where the parts of cell N go for a picture of `source` pixels: the frame and
// the plate in grid coordinates, the picture in frame coordinates.  A landscape
// picture gets the full width and a lower frame standing on the slot's bottom
// line; a portrait or square one the full height and a narrower frame centred
// in its slot.  Throws std::domain_error for a picture of 0 x 0 pixels.
struct CellPlacement {
    QRect frame;
    QRect picture;
    QRect plate;
};
CellPlacement placeCell(int N, QSize source, const GridMetrics& metrics);

// The size a picture of `source` pixels is shown at: the full picture-area
// side on its longer side.  Throws std::domain_error for 0 x 0 pixels.
QSize fittedPictureSize(QSize source, int imageSize);

// Where cell N goes when its picture is already reduced to `shown` pixels:
// a picture wider than high stands on the slot's bottom line, any other is
// centred in its column.  Re-arranging uses this, so pictures are never
// reduced again.
CellPlacement placeShownPicture(int N, QSize shown, const GridMetrics& metrics);
