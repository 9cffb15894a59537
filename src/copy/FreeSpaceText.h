#pragma once

#include <QString>
#include <QtGlobal>

// `value` in the general number format of `precision` significant digits:
// plain decimals (no trailing zeros, no exponent) when the whole part has at
// most `precision` digits and the magnitude is at least 0.00001 (or the value
// is 0); otherwise a mantissa with its trailing zeros dropped, "E" and the
// exponent without leading zeros or "+" (1234.5, 512, 4.8828E5, -9.5367E-7).
QString generalNumber(double value, int precision);

// The batch copy dialog's free-space label for `freeBytes`:
// "ﾃﾞｨｽｸ空き容量 " + the megabytes in the general format of 5 digits + "MB".
QString freeSpaceText(qint64 freeBytes);
