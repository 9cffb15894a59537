#pragma once

#include "platform/SettingsTable.h"

#include <QRect>

// The live preview of the customise dialog: one cell's frame and plate drawn
// for a frame size f (1-15) and a picture size p (32-200).  The preview area
// is 390 pixels wide and as high as the largest frame (200 + 4 x 15 = 260).
struct PreviewGeometry {
    QRect frame;   // square, side 4·f + p, centred in the area
    QRect plate;   // 132 x 51, two pixels below the frame, centred under it
};

constexpr int kFrameSizeMin = setting::FrameSize.minimum;
constexpr int kFrameSizeMax = setting::FrameSize.maximum;
constexpr int kPictureSizeMin = setting::ImageSize.minimum;
constexpr int kPictureSizeMax = setting::ImageSize.maximum;

constexpr int kPreviewAreaWidth = 390;
constexpr int kPreviewAreaHeight = kPictureSizeMax + 4 * kFrameSizeMax;   // 260
constexpr int kPreviewPlateWidth = 132;
constexpr int kPreviewPlateHeight = 51;

// Where the preview's frame and plate go.  Halves are cut toward zero.
PreviewGeometry customizePreview(int frameSize, int pictureSize);

// The plate under a frame wherever that frame is: two pixels below it and
// centred on it (a plate wider than the frame reaches out on both sides).
QRect previewPlate(const QRect& frame);
