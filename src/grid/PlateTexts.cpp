#include "grid/PlateTexts.h"

#include "grid/FolderListing.h"

QString sizeText(qint64 bytes)
{
    // bytes / 1024 in hundredths, rounded half away from zero exactly, in
    // integers: no binary fraction can tip a half the wrong way.
    const bool negative = bytes < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(bytes)
                                                  : static_cast<unsigned long long>(bytes);
    const unsigned long long hundredths = (magnitude * 100 + 512) / 1024;
    // Always a full stop, whatever the user's language writes.
    const QString number = QString::number(hundredths / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + number + QStringLiteral("KB");
}

QString dateText(int32_t dosTime)
{
    const DosDate date = dosDate(dosTime);
    return QStringLiteral("%1/%2/%3")
        .arg(date.year, 4)
        .arg(date.month, 2)
        .arg(date.day, 2);
}

QString pixelSizeText(QSize size)
{
    return QString::number(size.width()) + QStringLiteral("×") + QString::number(size.height())
        + QStringLiteral("(ﾋﾟｸｾﾙ)");
}
