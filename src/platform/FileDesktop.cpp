/*
 * Keeps a wallpaper setting in a settings file and can undo changes to it byte for byte. Reading
 * yields the two parsed values along with the file's raw bytes. Restoring works from the raw bytes
 * alone, so whatever else the file held comes back too. Applying and restoring both read back what
 * they wrote and succeed only when it matches.
 */
#include "platform/FileDesktop.h"

#include "files/FileWrite.h"

#include "platform/Profile.h"

#include <QFile>

namespace {

const QString kSection = QStringLiteral("Desktop");
const QString kWallpaper = QStringLiteral("Wallpaper");
const QString kTile = QStringLiteral("TileWallpaper");
const QString kFile = QStringLiteral("file");

// The file's bytes; invalid when there is none, nullopt when it cannot be read.
std::optional<QVariant> fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QVariant();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives a valid, empty byte array, so it is restored as an empty file and not
    // removed.
    return QVariant(file.readAll());
}

} // namespace

std::optional<DesktopState> FileDesktop::read()
{
    const std::optional<QVariant> bytes = fileBytes(path_);
    if (!bytes)
        return std::nullopt;
    const Profile profile(path_);
    DesktopState state;
    state.wallpaper.picture = profile.readString(kSection, kWallpaper);
    state.wallpaper.tiled = profile.readString(kSection, kTile) == QLatin1String("1");
    state.stored.insert(kFile, *bytes);
    return state;
}

bool FileDesktop::apply(const DesktopWallpaper& wallpaper)
{
    const Profile profile(path_);
    const QString tile = wallpaper.tiled ? QStringLiteral("1") : QStringLiteral("0");
    return profile.writeString(kSection, kWallpaper, wallpaper.picture) && profile.writeString(kSection, kTile, tile)
        && profile.readString(kSection, kWallpaper) == wallpaper.picture && profile.readString(kSection, kTile) == tile;
}

bool FileDesktop::restore(const DesktopState& state)
{
    // A missing key says nothing about the earlier file; a key holding an invalid value says there
    // was none.
    if (!state.stored.contains(kFile))
        return false;
    const QVariant kept = state.stored.value(kFile);
    // Undoing here means having no file: one already gone counts as success.
    if (!kept.isValid())
        return (!QFile::exists(path_) || QFile::remove(path_)) && !QFile::exists(path_);
    return writeWholeFile(path_, kept.toByteArray()) && fileBytes(path_) == std::optional<QVariant>(kept);
}
