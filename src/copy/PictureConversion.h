#pragma once

#include <QSize>
#include <QString>

// What CopyImages makes of a picture.
constexpr int ConvertJpeg = 1;    // a JPEG file
constexpr int ConvertBmp = 2;     // an uncompressed bitmap
constexpr int MeasureOnly = 999;  // nothing: only the size it would have

// How a run writes JPEG files ([JPEG] CompressionQuality and Progressive,
// read at the start of the run).
struct JpegSettings {
    int JpegQuality = 70;          // 1-100
    bool JpegProgressive = false;
};

// One picture of a copy run.  Loads `CurrentDir` + `FileName` by its
// extension, fits it into MaxDots when SizeMode is 1 (fitPicture, nearest
// neighbour), and for ConvertJpeg / ConvertBmp writes it as `TargetDir` +
// `Prefix` + the file name without its extension + ".jpg" / ".bmp",
// replacing a file of that name.  The file is written under a temporary
// name in `TargetDir` and renamed into place, so it is whole whenever it
// exists.  A bitmap written as a bitmap at its own size keeps its pixel
// format and every pixel (rewriteBmpAsStored: 16 bits with their own colour
// masks); every other bitmap is written with 24 bits.  `out` gets the size
// the picture is (or would be) written at.
//
// False when the file's content is not a readable picture (nothing is
// written).  Throws FileReadError when the file cannot be read and
// FileWriteError when the destination cannot be written.
bool CopyImages(int Kind, const QString& FileName, const QString& Prefix, int SizeMode, int MaxDots,
                const QString& TargetDir, QSize& out, const QString& CurrentDir, const JpegSettings& jpeg);
