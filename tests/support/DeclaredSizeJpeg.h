#pragma once

#include <QByteArray>
#include <QSize>

// JPEG data of a tiny picture whose frame header declares `declared`,
// padded with comment segments to at least `fileBytes`: the decoders take it
// for a picture of that size (a file that large may hold it), and nobody has
// to make one.  Its scan ends early: what is decoded of it comes out grey.
QByteArray jpegDeclaring(QSize declared, qsizetype fileBytes);
