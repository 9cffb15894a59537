/*
 * Builds the name, without folder, that a copy run gives each result: the mode picks the
 * extension, and all names but an icon's get the prefix.
 */
#include "copy/CopyModes.h"

#include "grid/PictureFileChoice.h"

namespace {

QString withExtension(const QString& name, const char* extension)
{
    // "sea.bmp" loses its 4 last characters and becomes "sea.jpg".
    return name.left(name.size() - extensionOf(name).size()) + QLatin1String(extension);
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
