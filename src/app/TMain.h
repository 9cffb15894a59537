#pragma once

#include "browser/BrowserWindow.h"
#include "browser/MainMenus.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "grid/PictureWindow.h"
#include "grid/ShownPictures.h"
#include "grid/ThumbnailLook.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

class BookmarkCommands;
class HelpWindow;
class CopyCommands;
class DirTreeWindows;
class FileCommands;
class OpenAndCustomizeCommands;
class Profile;
class ElidedLabel;
class QScrollArea;
class QStatusBar;
class TFileListWin;
class ThumbnailBrowser;
class ThumbnailGrid;
class ViewerCommands;

// What the program was started with.
struct StartupEnvironment {
    QStringList arguments;   // the command line without the program's own path
    QString programFolder;   // folder of the executable, ending in "/"
    QString workingFolder;   // where relative command-line paths start
    QString iniFileName;     // full path of Pixvoran.ini in the settings folder
};

// The main window.  It holds the state every part of the program shares and
// does the window's own work: menus, the scrolling area with the grid, the
// status bar, keys, drag and drop, closing.  The operations live with their
// subsystems (browser, fileCommands, viewerCommands, openAndCustomize,
// copyCommands), which it creates and wires to its menus.
class TMain : public QMainWindow, public PictureWindow, private BrowserWindow {
    Q_OBJECT
public:
    TMain(TFileListWin& fileListWin, const StartupEnvironment& startup, QWidget* parent = nullptr);
    ~TMain() override;

    // --- shared state ---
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

    // Building, selecting, sorting and arranging the grid.
    ThumbnailBrowser* browser = nullptr;

    // What commands ask of the window that shows the pictures (the grid's
    // operations are the browser's).
    void DisplayImage(int ReportEmpty) override;
    void Image1MouseMove(int N) override;
    void RePlaceClick() override;
    void repaintCell(int N) override;
    void sortAgainIfByName() override;
    void noPicturesLeft() override;
    bool picturesShown() const override;

    // The open-folder and customise commands.
    OpenAndCustomizeCommands* openAndCustomize = nullptr;

    // The batch copy and icon commands.
    CopyCommands* copyCommands = nullptr;

    // The directory tree windows.
    DirTreeWindows* dirTrees = nullptr;

    // The bookmarks of the しおり menu.
    BookmarkCommands* bookmarks = nullptr;

    // The help window (目次, ﾄﾋﾟｯｸの検索, F1), made when first asked for.
    HelpWindow& helpWindow();
    HelpWindow* help = nullptr;

    // The picture menu's file commands and the shell operations they use.
    FileCommands* fileCommands = nullptr;

    // Opening viewers for shown pictures, and closing them all.
    ViewerCommands* viewerCommands = nullptr;

    // The one panel of the status bar.
    QString statusText() const;
    void setStatusText(const QString& text, Paint paint = Paint::NextFrame) override;

    // Whether closed() has been sent (a close can come while the first
    // folder opens, before anyone listens to closed()).
    bool hasClosed() const { return hasClosed_; }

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
    void FileListViewClick();
    void Image1DblClick(int N);
    void Image1MouseDown(int N);
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    QPoint keyboardPopupPoint() const;
    void scrollPage(Qt::Orientation orientation, bool forward);
    // The slide show's dialog, while pictures are shown.
    void SlideClick();
    // The wallpaper dialog for the selected picture.
    void BackGround1Click();
    void connectSortCommands();
    void connectFileCommands();
    // BrowserWindow
    QWidget& widget() override { return *this; }
    void setPictureCommandsAvailable(bool available) override;
    void setPopupCaption(const QString& fileName) override;
    void markSortKind(int SortKind) override;
    void buildEnded() override;
    void FormCreate(const StartupEnvironment& startup);
    void ReadIniFile();
    // Applies the command line; returns the file it names to show, or empty.
    QString applyCommandLine(const StartupEnvironment& startup);
    void markSortMenu(int type, int asc);
    void CreateBookMark();
    void openStartupTreeWindow();
    void FormCloseQuery();
    bool closeTreeWindowNumberOne();

    ElidedLabel* statusPanel_ = nullptr;
    bool closeAfterBuild_ = false;
    bool hasClosed_ = false;   // closed() has been sent
};
