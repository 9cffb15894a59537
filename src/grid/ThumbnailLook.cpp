/*
 * Moves the grid's look from the profile into a plain struct, back into the profile, and on to the
 * layout as GridMetrics.
 */
#include "grid/ThumbnailLook.h"

#include "platform/Profile.h"
#include "platform/SettingsTable.h"

#include <algorithm>

ThumbnailLook ThumbnailLook::read(const Profile& profile)
{
    ThumbnailLook look;
    look.ImageSize = setting::ImageSize.read(profile);
    look.FrameMargin = setting::FrameSize.read(profile) * 2;
    // The number is carried over without inversion: despite the key's name, 1 means hidden.
    look.PlateHidden = static_cast<quint16>(setting::PlateVisible.read(profile));
    look.SharedCache = setting::SharedCache.read(profile) != 0;
    return look;
}

void ThumbnailLook::write(const Profile& profile) const
{
    setting::ImageSize.write(profile, ImageSize);
    setting::FrameSize.write(profile, FrameMargin / 2);
    setting::PlateVisible.write(profile, PlateHidden);
}

void ThumbnailLook::setImageSize(const QString& sizeText, const Profile& profile)
{
    bool valid = false;
    const int size = sizeText.toInt(&valid, 10);
    if (valid)
        ImageSize = size;
    // Runs even when the text was rejected, because read() may have left an out-of-range value
    // here.
    ImageSize = setting::ImageSize.clamp(ImageSize);
    setting::ImageSize.write(profile, ImageSize);
}

GridMetrics ThumbnailLook::metrics(int colCount) const
{
    // A column count of 0 or less becomes 1.
    return GridMetrics{ImageSize, FrameMargin, PlateHidden, std::max(1, colCount)};
}
