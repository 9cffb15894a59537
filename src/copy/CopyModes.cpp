#include "copy/CopyModes.h"

namespace {

QString withExtension(const QString& name, const char* extension)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QLatin1String(extension);
}

} // namespace

QString destinationName(int Mode, const QString& Name, const QString& Prefix)
{
    switch (Mode) {
    case CopyJpeg:
    case IndexReuse:
    case IndexNew:
        return Prefix + withExtension(Name, ".jpg");
    case CopyBmp:
        return Prefix + withExtension(Name, ".bmp");
    case MakeIcons:
        return withExtension(Name, ".ico");
    default:
        return Prefix + Name;
    }
}
