#pragma once

#include <QSize>
#include <QString>

#include <cstdint>

// The texts of a thumbnail's information plate.

// The file size in kilobytes with two decimals, a half rounded away from
// zero, followed by "KB": 1152 bytes give "1.13KB", 1536 bytes "1.50KB".
QString sizeText(qint64 bytes);

// The date of a packed MS-DOS date-time as "%4d/%2d/%2d": "1999/ 3/ 5".
QString dateText(int32_t dosTime);

// The picture's size as "640×480(ﾋﾟｸｾﾙ)".
QString pixelSizeText(QSize size);
