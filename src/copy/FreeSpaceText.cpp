#include "copy/FreeSpaceText.h"

#include <algorithm>
#include <cmath>

namespace {

QString withoutTrailingZeros(QString digits)
{
    if (!digits.contains(QLatin1Char('.')))
        return digits;
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    return digits;
}

} // namespace

QString generalNumber(double value, int precision)
{
    if (value == 0)
        return QStringLiteral("0");
    // Qt's number texts are the same in every language (a full stop, no
    // grouping), unlike the C library's, which follow the user's locale.
    // Rounded to `precision` digits first: the exponent is the rounded one's.
    const QString scientific = QString::number(value, 'e', precision - 1);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.sliced(e + 1).toInt();
    if (exponent < precision && std::fabs(value) >= 0.00001)
        return withoutTrailingZeros(QString::number(value, 'f', std::max(0, precision - 1 - exponent)));
    return withoutTrailingZeros(scientific.first(e)) + QLatin1Char('E') + QString::number(exponent);
}

QString freeSpaceText(qint64 freeBytes)
{
    return QStringLiteral("ﾃﾞｨｽｸ空き容量 ") + generalNumber(double(freeBytes) / 1048576.0, 5) + QStringLiteral("MB");
}
