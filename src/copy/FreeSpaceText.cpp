#include "copy/FreeSpaceText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    // Rounded to `precision` digits first: the exponent is the rounded one's.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    const std::string scientific(buffer);
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    if (exponent < precision && std::fabs(value) >= 0.00001) {
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, precision - 1 - exponent), value);
        return withoutTrailingZeros(QString::fromLatin1(buffer));
    }
    return withoutTrailingZeros(QString::fromLatin1(scientific.substr(0, e).c_str())) + QLatin1Char('E')
        + QString::number(exponent);
}

QString freeSpaceText(qint64 freeBytes)
{
    return QStringLiteral("ﾃﾞｨｽｸ空き容量 ") + generalNumber(double(freeBytes) / 1048576.0, 5) + QStringLiteral("MB");
}
