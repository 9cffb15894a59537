#pragma once

#include "imaging/Picture.h"

#include <QIODevice>
#include <QSize>
#include <QString>

#include <optional>

// The size a picture file declares in its header, read without decoding any
// pixels: for a JPEG file its frame header, for a bitmap its bitmap header.
// It is the size Picture::load reports for the same file (Picture::size()),
// so a thumbnail can choose its decoding scale before it decodes.  Only the
// start of the file is read: a JPEG file up to its frame header, with the
// segments before it (Exif data, embedded previews, colour profiles) skipped
// rather than read where the device can seek.
//
// The kind is the one the file's extension names, as for Picture::load.
// nullopt when the extension names no picture kind, the file is empty, or its
// header does not read as its kind (loading the file then finds it not
// decodable too; a bitmap header of no pixels does not read).  The size is
// returned as declared, also when it is empty or more than the decoder
// accepts; the decoder refuses such pictures.  A bitmap stored top down gives
// its size, not its negative height.
//
// Throws FileReadError exactly where Picture::load does: the path names
// nothing, a folder or no regular file, or the file cannot be opened or read.
// Reentrant.
std::optional<QSize> readPictureSize(const QString& path);

// The same for a picture of `kind` that `device` delivers from its current
// position; the device is left somewhere after the header.  Throws
// FileReadError only when `device` reports a read error.
std::optional<QSize> readPictureSize(QIODevice& device, Picture::Kind kind);
