#pragma once

#include "imaging/BmpHeader.h"
#include "imaging/DecodedPicture.h"

#include <QIODevice>
#include <QImage>
#include <QSize>

#include <functional>

// The one reading of a bitmap that every reader of bitmaps in the program
// goes through (BmpReader.h, ReducedBmp.h): the headers read once
// (BmpHeader.h), the program's limits on the size, then only the pixels the
// picture keeps, each row through the one BmpRowConverter.
//
// The picture is the bitmap reduced (or enlarged) to target(full size) by
// nearest neighbour (NearestScale.h): column x of it is source column
// nearestSourceIndex(x, ...), and likewise for rows.  An uncompressed
// bitmap's kept rows are read from the device in batches, all of a batch
// in one call into the system where the device is a file (FileRanges.h), so
// a 1600 x 1200 bitmap reduced to 132 x 99 reads 99 of its 1200 rows.  A
// run-length encoded bitmap is expanded whole into `scratch`, which the
// caller keeps for the next bitmap (a folder of bitmaps of one size reuses
// the same memory), and its kept rows are taken from there.
//
// Refused (NotDecodable, with fullSize set where the size is known):
// - a header BmpHeader.h does not read;
// - more than kMaxPicturePixels, or a size the file cannot hold
//   (declaresMoreThanFileHolds), before anything is allocated;
// - more than the memory there is for a picture above
//   kPixelsAnyFileMayDeclare pixels (tooLarge set; MemoryBudget.h).
// Pixel data the file lacks (short rows, missing rows, data that ends
// early) comes out as palette colour 0, or black; that still counts as
// decoded.
//
// The image is null when the target size is empty.  The device is read by
// position and left where it was (a sequential device is read into memory
// first).  Throws FileReadError only when reading the device failed.
// Reentrant.

enum class BmpPixels {
    Rgb,       // Format_RGB888
    AsStored,  // bitmaps of 1 to 8 bits (RLE4 and RLE8 among them): Format_Indexed8,
               // the indexes as stored, the palette padded with black to 2^bits
               // colours; other bitmaps Format_RGB888
};

// `layout`, when given, receives the layout of a decoded bitmap.  A bitmap
// whose reading takes more than `mostBytes` (the picture, expanded rows and
// batch memory; negative: no such bound) is refused with tooLarge set
// before its memory is taken.
DecodedPicture readBmpPixels(QIODevice& device, const std::function<QSize(QSize)>& target, BmpPixels pixels,
                             QImage& scratch, BmpLayout* layout = nullptr, std::int64_t mostBytes = -1);
