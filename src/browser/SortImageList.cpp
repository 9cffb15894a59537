#include "browser/ThumbnailBrowser.h"

#include "browser/BrowserWindow.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "grid/ShownPictures.h"
#include "grid/ThumbnailLook.h"
#include "platform/Profile.h"

void ThumbnailBrowser::SortImageList(ImageList& List) const
{
    List = listFolder(folder.CurrentDir);
    const Profile profile = Profile(IniFileName);
    // Only the low 16 bits of the stored numbers count.
    const auto type = static_cast<quint16>(profile.readInt(QStringLiteral("Sort"), QStringLiteral("Type"), 0));
    const auto asc = static_cast<quint16>(profile.readInt(QStringLiteral("Sort"), QStringLiteral("Asc"), 0));
    if (List.size() < 2)
        return;
    sortListing(List, type, asc);
}
