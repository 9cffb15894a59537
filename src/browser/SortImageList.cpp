/*
 * Replaces the given list with the current folder's files, already sorted.
 */
#include "browser/ThumbnailBrowser.h"

#include "grid/FolderSource.h"
#include "platform/Profile.h"

void ThumbnailBrowser::SortImageList(ImageList& List) const
{
    List = listInSortOrder(folder.CurrentDir, Profile(IniFileName));
}
