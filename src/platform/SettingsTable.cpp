/*
 * Connects the table's entries to a Profile; reading and writing leave the range to the caller.
 */
#include "platform/SettingsTable.h"

#include "platform/Profile.h"

#include <algorithm>

int IntSetting::read(const Profile& profile) const
{
    return profile.readInt(QString::fromLatin1(section), QString::fromLatin1(key), defaultValue);
}

bool IntSetting::write(const Profile& profile, int value) const
{
    return profile.writeInt(QString::fromLatin1(section), QString::fromLatin1(key), value);
}

int IntSetting::clamp(int value) const
{
    // ImageSize (32 to 200) turns 10 into 32 and 500 into 200.
    return std::clamp(value, minimum, maximum);
}
