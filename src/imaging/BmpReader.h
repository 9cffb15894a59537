#pragma once

#include "imaging/BmpHeader.h"
#include "imaging/DecodedPicture.h"

#include <QIODevice>

// Reads a Windows or OS/2 bitmap with the program's own decoder (the file's
// extension decides the kind, never its content) into Format_RGB888 pixels
// at its full size: every form BmpHeader.h reads, converted as
// BmpRowConverter.h says, an alpha channel dropped.  What the header does
// not read, what is too large and what the memory cannot hold are
// NotDecodable as BmpRowReader.h says; pixel data the file lacks comes out
// black (palette colour 0 for palette bitmaps) and the picture counts as
// decoded.
// A picture whose reading takes more than `mostBytes` (negative: no such
// bound) is NotDecodable with tooLarge set, before its memory is taken.
//
// Throws FileReadError only when reading `device` failed.  Reentrant.
DecodedPicture readBmp(QIODevice& device, std::int64_t mostBytes = -1);

// A bitmap as it is stored, for writing it again in its own pixel format:
// the pixels as readBmp reads them, but for bitmaps of 1 to 8 bits (RLE4
// and RLE8 among them) in Format_Indexed8 with the indexes as stored and the
// palette padded with black to 2^bits colours.  `layout` receives the
// header's layout (its depth and, for 16 bits, its masks) of a decoded
// bitmap.  Otherwise as readBmp.
DecodedPicture readBmpAsStored(QIODevice& device, BmpLayout& layout);
