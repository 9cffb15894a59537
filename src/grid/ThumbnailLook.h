#pragma once

#include "grid/GridLayout.h"

#include <QString>
#include <QtGlobal>

class Profile;

// How the thumbnails look: the side of the square picture area, the frame
// margin (twice the frame size of the settings) and whether the information
// plates are shown; and whether they come from and go to the shared
// thumbnail cache.  Its defaults, limits and settings keys are those of
// [Thumbnail] in the settings table.
struct ThumbnailLook {
    int ImageSize = 132;        // side of the square picture area, 32-200
    int FrameMargin = 10;       // 2 x [Thumbnail] FrameSize
    quint16 PlateHidden = 0;    // 0 plates shown, 1 hidden
    bool SharedCache = true;    // [Thumbnail] SharedCache; set in the settings file only

    // The values as the settings file holds them (missing keys give the
    // defaults; nothing is brought into range here; SharedCache is on for
    // any value but 0).
    static ThumbnailLook read(const Profile& profile);

    // Writes ImageSize, FrameSize (= FrameMargin / 2) and PlateVisible, in
    // that order.
    void write(const Profile& profile) const;

    // Sets ImageSize from a text (kept when the text is no integer), brings
    // it into 32-200 and writes it into the settings file.
    void setImageSize(const QString& sizeText, const Profile& profile);

    // The grid's geometry inputs for `colCount` columns.
    GridMetrics metrics(int colCount) const;
};
