#pragma once

#include "browser/MainMenus.h"
#include "grid/BuildControl.h"
#include "grid/FolderListing.h"
#include "grid/FolderSource.h"
#include "grid/GridLayout.h"
#include "grid/PictureWindow.h"
#include "grid/ShownPictures.h"
#include "grid/ThumbnailLook.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

class FileCommands;
class OpenAndCustomizeCommands;
class ViewerCommands;
class Picture;
class Profile;
class QLabel;
class QScrollArea;
class QStatusBar;
class TBreakDlg;
class TFileListWin;
class ThumbnailGrid;

// What the program was started with.
struct StartupEnvironment {
    QStringList arguments;   // the command line without the program's own path
    QString programFolder;   // folder of the executable, ending in "/"
    QString workingFolder;   // where relative command-line paths start
    QString iniFileName;     // full path of Pixvoran.ini in the settings folder
};

// The main window.  It holds the state every part of the program shares and
// the thumbnail grid; the operations on it live with their subsystems.
class TMain : public QMainWindow, public PictureWindow {
    Q_OBJECT
public:
    TMain(TFileListWin& fileListWin, const StartupEnvironment& startup, QWidget* parent = nullptr);
    ~TMain() override;

    // --- shared state ---
    int ColCount = 0;
    int JpegQuality = 0;
    bool JpegProgressive = false;
    QString IniFileName;
    QString HelpFile;
    ThumbnailLook look;        // ImageSize, FrameMargin, PlateHidden
    FolderSource folder;       // CurrentDir, ThumbDir, ThumbPrefix, LastTargetDir
    BuildControl build;        // BreakRequested, SilentBreak, Busy
    ShownPictures shown;       // the cells and SelectedThumb

    // --- controls ---
    TFileListWin& FileListWin;
    QStatusBar* StatusBar1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    ThumbnailGrid* grid = nullptr;   // the cells' painted view inside ScrollBox1
    MainMenus menus;

    // The settings file as it is now.
    Profile settings() const;

    // Sets ImageSize from a text (kept when the text is no integer), keeps it
    // within 32-200 and writes it into the settings file `iniFile`.
    void SetImageSize(const QString& sizeText, const QString& iniFile);

    // Fills `List` with the files of CurrentDir in the order of [Sort] Type
    // and Asc, read from the settings file at every call.
    void SortImageList(ImageList& List) const;

    // Loads the picture `FileName` of CurrentDir into `picture`, or its
    // prepared thumbnail from ThumbDir.  False when the file is no picture
    // or cannot be decoded (after telling the user so); throws FileReadError
    // when the file cannot be read.
    bool PicLoadFile(Picture& picture, const QString& FileName, QString& PixelSizeText);

    // Rebuilds the thumbnail grid for CurrentDir.  ReportEmpty = 1 tells the
    // user when the folder has nothing to show.
    void DisplayImage(int ReportEmpty) override;

    // Opens the folder of the first dropped item (or the folder itself).
    void FilesDropped(const QStringList& paths);

    // Selects cell N: its frame looks selected, the popup menu and the file
    // list name it, and it is scrolled into view.
    void Image1MouseMove(int N) override;

    // The grid's current geometry inputs.
    GridMetrics gridMetrics() const;

    // Re-sorts the shown cells by their plate texts (kind 1 name, 2 size,
    // 3 date) without loading any picture, then re-arranges them.
    void SortBy(int SortKind, bool Ascending);

    // Puts every cell at the place of its number for the current window
    // width, frame size and plate setting.
    void RePlaceClick() override;

    // The open-folder and customise commands.
    OpenAndCustomizeCommands* openAndCustomize = nullptr;

    // The picture menu's file commands and the shell operations they use.
    FileCommands* fileCommands = nullptr;

    // Opening viewers for shown pictures, and closing them all.
    ViewerCommands* viewerCommands = nullptr;

    // The one panel of the status bar.
    QString statusText() const;
    void setStatusText(const QString& text);

Q_SIGNALS:
    // The window has closed and saved its placement: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    enum class BuildEnd { Finished, Stopped, StoppedSilently };
    BuildEnd buildCells(const ImageList& list, TBreakDlg& progress, bool& shownAny);
    void addCell(const AList& record, QSize fullSize, QImage reduced, const QString& pixelSize);
    void finishBuild(bool shownAny, int ReportEmpty);
    void setPictureCommandsAvailable(bool available);
    void FileListViewClick();
    void Image1DblClick(int N);
    void Image1MouseDown(int N);
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    QPoint keyboardPopupPoint() const;
    void scrollPage(Qt::Orientation orientation, bool forward);
    void connectSortCommands();
    void connectFileCommands();
    // PictureWindow
    void repaintCell(int N) override;
    void sortAgainIfByName() override;
    void noPicturesLeft() override;
    bool picturesShown() const override;
    void scrollIntoView(int N);
    void FormCreate(const StartupEnvironment& startup);
    void ReadIniFile();
    void applyCommandLine(const StartupEnvironment& startup);
    void markSortMenu(int type, int asc);
    void CreateBookMark();
    void openStartupTreeWindow();
    void FormCloseQuery();
    bool closeTreeWindowNumberOne();

    QLabel* statusPanel_ = nullptr;
    bool closeAfterBuild_ = false;
};
