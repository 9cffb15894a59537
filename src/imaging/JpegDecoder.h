#pragma once

#include "imaging/DecodedPicture.h"

#include <QIODevice>

// Decodes the JPEG data `device` delivers from its current position, with
// libjpeg-turbo, into Format_RGB888 pixels.
//
// - Full size by default; options.cover asks for a DCT-scaled decode (see
//   JpegScale.h).  fullSize is always the size the header declares.
// - Greyscale pictures come out as grey RGB; CMYK and YCCK pictures are
//   converted to RGB (Adobe files store inverted CMYK; the Adobe marker
//   tells).
// - A picture declaring no pixels, or more than its data can hold (see
//   declaresMoreThanFileHolds), is NotDecodable before anything is allocated
//   for it; so is data the library rejects (not a JPEG, 12-bit, unsupported
//   colour space, corrupt tables, more than 1000 scans, ...).
// - A picture of more than kPixelsAnyFileMayDeclare pixels whose bitmap at
//   the scale asked for, with the library's buffers, needs more than
//   pictureMemoryBudget() is NotDecodable with tooLarge set, before the
//   memory is taken.
// - A picture whose bitmap and buffers need more than options.mostBytes is
//   NotDecodable with tooLarge set, before anything is allocated for it.
// - options.cancel stops a decode between two calls for rows, or between two
//   passes over the input of a file of several scans (cancelled is set);
//   options.pausePoint is called at the same places.
// - A premature end of the data is only a warning: the picture decodes and
//   the missing part comes out grey.
// - Every path releases the library's memory; nothing is printed.
//
// Throws FileReadError only when `device` reports a read error.  Reentrant:
// decoders on different threads share nothing.
DecodedPicture decodeJpeg(QIODevice& device, const DecodeOptions& options = {});
