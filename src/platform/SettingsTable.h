#pragma once

#include <QString>

class Profile;

// Every number the program keeps in its settings file, with its section, key
// and default, and the range a value is brought into where the program
// limits it.  Readers and writers go through these entries, so a key is
// spelled in one place.
struct IntSetting {
    const char* section;
    const char* key;
    int defaultValue;
    int minimum;
    int maximum;

    // The stored value as the profile reads it (the default when missing).
    int read(const Profile& profile) const;
    bool write(const Profile& profile, int value) const;
    // `value` brought into minimum..maximum.
    int clamp(int value) const;
};

namespace setting {

// [Thumbnail]: the look of the grid.  FrameSize is half the frame margin.
inline constexpr IntSetting ImageSize{"Thumbnail", "ImageSize", 132, 32, 200};
inline constexpr IntSetting FrameSize{"Thumbnail", "FrameSize", 5, 1, 15};
inline constexpr IntSetting PlateVisible{"Thumbnail", "PlateVisible", 0, 0, 1};   // 0 shown, 1 hidden
// 1: the grid reads and writes the thumbnail cache the desktop's picture
// programs share ($XDG_CACHE_HOME/thumbnails); 0: it never touches it.
inline constexpr IntSetting SharedCache{"Thumbnail", "SharedCache", 1, 0, 1};

// [Sort]: the order of a folder (Type 0 name, 1 size, 2 date; Asc 0
// ascending, 1 descending).  Only the low 16 bits of stored numbers count.
inline constexpr IntSetting SortType{"Sort", "Type", 0, 0, 2};
inline constexpr IntSetting SortAsc{"Sort", "Asc", 0, 0, 1};

// [JPEG]: how copy runs write JPEG files.
inline constexpr IntSetting CompressionQuality{"JPEG", "CompressionQuality", 70, 1, 100};
inline constexpr IntSetting Progressive{"JPEG", "Progressive", 0, 0, 1};

// [BatchCopy]: the batch copy dialog's last choices, with the texts Dir
// (the destination folder) and PreFix.  Mode 0 copies unchanged, 1 converts
// to JPEG, 2 to BMP; SizeMode 1 fits into Size.
inline constexpr const char* kBatchCopySection = "BatchCopy";
inline constexpr const char* kBatchCopyDirKey = "Dir";
inline constexpr IntSetting BatchCopySize{"BatchCopy", "Size", 150, 16, 1024};
inline constexpr IntSetting BatchCopySizeMode{"BatchCopy", "SizeMode", 0, 0, 1};
inline constexpr IntSetting BatchCopyMode{"BatchCopy", "Mode", 0, 0, 2};
inline constexpr IntSetting BatchCopyAllFile{"BatchCopy", "AllFile", 0, 0, 1};
inline constexpr const char* kBatchCopyPrefixKey = "PreFix";

// [IndexHTML]: the index page dialog's last choices, with the texts Dir
// (the index folder's name), FileNM (the page's name), Backcolor,
// Textcolor, Tablecolor (colour texts) and PreFix.  The info flags are on
// when not 0; the page writer adds a line for a flag only when it is 1.
inline constexpr const char* kIndexSection = "IndexHTML";
inline constexpr const char* kIndexDirKey = "Dir";
inline constexpr const char* kIndexFileKey = "FileNM";
inline constexpr const char* kIndexBackColourKey = "Backcolor";
inline constexpr const char* kIndexTextColourKey = "Textcolor";
inline constexpr const char* kIndexTableColourKey = "Tablecolor";
inline constexpr const char* kIndexPrefixKey = "PreFix";
inline constexpr IntSetting IndexLinkPattern{"IndexHTML", "LinkPattern", 0, 0, 1};
inline constexpr IntSetting IndexCols{"IndexHTML", "Cols", 5, 1, 99};
inline constexpr IntSetting IndexBorder{"IndexHTML", "Border", 8, 0, 99};
inline constexpr IntSetting IndexCellSpacing{"IndexHTML", "CellSpacing", 5, 0, 99};
inline constexpr IntSetting IndexCellPadding{"IndexHTML", "CellPadding", 3, 0, 99};
inline constexpr IntSetting IndexSize{"IndexHTML", "Size", 80, 16, 200};
inline constexpr IntSetting IndexInfoName{"IndexHTML", "InfoName", 0, 0, 1};
inline constexpr IntSetting IndexInfoSize{"IndexHTML", "InfoSize", 0, 0, 1};
inline constexpr IntSetting IndexInfoTime{"IndexHTML", "InfoTime", 0, 0, 1};
inline constexpr IntSetting IndexUseExistImage{"IndexHTML", "UseExistImage", 0, 0, 1};
inline constexpr IntSetting IndexViewHtml{"IndexHTML", "ViewHTML", 1, 0, 1};

// [SlideShow]: where a show starts (0 the selected picture, any other
// value the first) and the seconds each picture stays, 0-999.
inline constexpr IntSetting SlideStartImage{"SlideShow", "StartImage", 0, 0, 1};
inline constexpr IntSetting SlideInterval{"SlideShow", "Interval", 3, 0, 999};

// [Wallpaper]: the wallpaper dialog's size (0 own size, 1 fitted to the
// screen, 2 scaled to Size).
inline constexpr IntSetting WallpaperSize{"Wallpaper", "Size", 150, 4, 1024};
inline constexpr IntSetting WallpaperSizeMode{"Wallpaper", "SizeMode", 0, 0, 2};

// Windows opened at start.
inline constexpr IntSetting ListWindowOpen{"ListWindow", "Open", 0, 0, 1};
inline constexpr IntSetting DirWindowOpen{"DirWindow", "Open", 0, 0, 1};

// [DirWindow]: directory tree window number 1 (with Width, Height, Left,
// Top): "連動表示" and the file pane shown.
inline constexpr const char* kDirWindowSection = "DirWindow";
inline constexpr IntSetting DirWindowLink{"DirWindow", "Link", 0, 0, 1};
inline constexpr IntSetting DirWindowFileVisible{"DirWindow", "FileVisible", 1, 0, 1};

// Window placements: each window's section holds Width, Height, Left, Top.
inline constexpr const char* kMainWindowSection = "MainWindow";
inline constexpr const char* kListWindowSection = "ListWindow";
inline constexpr const char* kWidthKey = "Width";
inline constexpr const char* kHeightKey = "Height";
inline constexpr const char* kLeftKey = "Left";
inline constexpr const char* kTopKey = "Top";

} // namespace setting
