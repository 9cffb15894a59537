#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

// Pixel memory for the small pictures the grid keeps by the thousand (its
// cell pictures, and what they are reduced from).
//
// Memory fresh from the system costs a page fault for every 4 KB the first
// time it is written, and on virtual machines a fault costs as much as
// reading a whole row of a picture.  A small picture therefore takes its
// pixels from blocks of 2 MB that are made present all at once (as one huge
// page where the system allows it), and gives them back to the pool when the
// last copy of the picture goes; memory given back is used again for the
// next picture of the same byte size, and a block with no picture left in it
// goes back to the system.  Larger pictures, and every picture once the pool
// holds kMostPooledBytes, are made as QImage makes them.

// Pictures of at most this many pixel bytes come from the pool.
inline constexpr qsizetype kLargestPooledPicture = qsizetype(512) << 10;

// The most memory the pool holds.
inline constexpr std::int64_t kMostPooledBytes = std::int64_t(512) << 20;

// A picture like QImage(size, format): uninitialised pixels, rows of
// QImage's own width, and a null picture when the size is empty or memory
// runs out.  Thread safe.
QImage newPicture(QSize size, QImage::Format format);

// What the pool holds: memory taken from the system, and the pictures alive
// in it.
struct PictureMemoryUse {
    std::int64_t heldBytes = 0;
    std::int64_t pictures = 0;
};
PictureMemoryUse pictureMemoryUse();
