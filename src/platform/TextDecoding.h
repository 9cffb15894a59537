#pragma once

#include <QByteArray>
#include <QString>

// The text of a file the program reads: UTF-8 (a byte order mark at the
// start is dropped), or, when the bytes are not valid UTF-8, Shift-JIS, in
// which older versions wrote their files.  A Qt without Shift-JIS gets
// Latin-1, which at least keeps every byte.
QString decodeText(QByteArray bytes);

// One line of a file whose lines may differ in encoding (a file older
// versions wrote in Shift-JIS, to which UTF-8 lines were added): UTF-8 when
// the bytes are valid UTF-8, else Shift-JIS.
QString decodeLine(const QByteArray& bytes);

// Whether `bytes` begins with the UTF-8 byte order mark.
bool startsWithUtf8Bom(const QByteArray& bytes);
