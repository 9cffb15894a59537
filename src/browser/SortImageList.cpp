#include "browser/ThumbnailBrowser.h"

#include "grid/FolderSource.h"
#include "platform/Profile.h"
#include "platform/SettingsTable.h"

void ThumbnailBrowser::SortImageList(ImageList& List) const
{
    List = listFolder(folder.CurrentDir);
    const Profile profile(IniFileName);
    // Only the low 16 bits of the stored numbers count.
    const auto type = static_cast<quint16>(setting::SortType.read(profile));
    const auto asc = static_cast<quint16>(setting::SortAsc.read(profile));
    if (List.size() < 2)
        return;
    sortListing(List, type, asc);
}
