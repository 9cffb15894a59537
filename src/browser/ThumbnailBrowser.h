#pragma once

#include "grid/FolderListing.h"
#include "grid/GridLayout.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class BrowserWindow;
class Picture;
class QScrollArea;
class ShownPictures;
class TBreakDlg;
class TFileListWin;
class ThumbnailGrid;
struct BuildControl;
struct FolderSource;
struct ThumbnailLook;

// The thumbnail grid's operations: building it for a folder, selecting a
// cell, re-sorting and re-arranging the cells.  It works on the shared state
// it is given and shows the cells in the grid inside the window's scrolling
// area; the file list window lists the other files of the folder it builds
// (its list of shown pictures follows the shown pictures themselves).
class ThumbnailBrowser : public QObject {
    Q_OBJECT
public:
    struct Parts {
        BrowserWindow& window;
        QScrollArea& ScrollBox1;
        ThumbnailGrid& grid;
        TFileListWin& FileListWin;
    };
    struct State {
        ThumbnailLook& look;
        FolderSource& folder;
        BuildControl& build;
        ShownPictures& shown;
        const QString& IniFileName;   // the settings file
    };
    ThumbnailBrowser(Parts parts, State state);

    int ColCount = 0;   // columns of the grid, set when it is built or re-arranged

    // Rebuilds the thumbnail grid for CurrentDir.  ReportEmpty = 1 tells the
    // user when the folder has nothing to show.
    void DisplayImage(int ReportEmpty);

    // Opens the folder of the first dropped item (or the folder itself).
    void FilesDropped(const QStringList& paths);

    // Fills `List` with the files of CurrentDir in the order of [Sort] Type
    // and Asc, read from the settings file at every call.
    void SortImageList(ImageList& List) const;

    // Loads the picture `FileName` of CurrentDir into `picture`, or its
    // prepared thumbnail from ThumbDir.  False when the file is no picture
    // or cannot be decoded (after telling the user so); throws FileReadError
    // when the file cannot be read.
    bool PicLoadFile(Picture& picture, const QString& FileName, QString& PixelSizeText);

    // Selects cell N: its frame looks selected, the popup menu and the file
    // list name it, and it is scrolled into view.
    void Image1MouseMove(int N);

    // Re-sorts the shown cells by their plate texts (kind 1 name, 2 size,
    // 3 date) without loading any picture, then re-arranges them.
    void SortBy(int SortKind, bool Ascending);

    // Puts every cell at the place of its number for the current window
    // width, frame size and plate setting.
    void RePlaceClick();

    // The grid's current geometry inputs.
    GridMetrics gridMetrics() const;

    // The least scrolling that shows the whole picture of cell N.
    void scrollIntoView(int N);

private:
    enum class BuildEnd { Finished, Stopped, StoppedSilently };
    BuildEnd buildCells(const ImageList& list, std::unique_ptr<TBreakDlg>& progress, bool& shownAny);
    std::unique_ptr<TBreakDlg> showProgress();
    void addCell(const AList& record, QSize fullSize, QImage reduced, const QString& pixelSize);
    void finishBuild(bool shownAny, int ReportEmpty);

    BrowserWindow& window_;
    QScrollArea* ScrollBox1;
    ThumbnailGrid* grid;
    TFileListWin& FileListWin;
    ThumbnailLook& look;
    FolderSource& folder;
    BuildControl& build;
    ShownPictures& shown;
    const QString& IniFileName;
};
