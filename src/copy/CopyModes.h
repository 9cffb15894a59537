#pragma once

#include <QString>

// What a copy run does with each file (also the values of [BatchCopy] Mode
// for the first three).
constexpr int CopyPlain = 0;    // the file copied unchanged
constexpr int CopyJpeg = 1;     // the picture converted to JPEG
constexpr int CopyBmp = 2;      // the picture converted to BMP
constexpr int IndexReuse = 3;   // an index page over small pictures made before
constexpr int IndexNew = 9;     // an index page, its small pictures made as JPEG
constexpr int MakeIcons = 100;  // an icon made from the picture

// The name (without folder) the file `Name` gets in the destination folder
// in `Mode`: `Prefix` + `Name`, with the extension (the part from the last
// "." on) replaced by ".jpg" / ".bmp" in the converting and index modes; an
// icon drops the prefix and takes ".ico".
QString destinationName(int Mode, const QString& Name, const QString& Prefix);
