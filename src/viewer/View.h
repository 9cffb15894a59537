#pragma once

#include "imaging/PictureCache.h"
#include "viewer/ViewerContext.h"
#include "viewer/ViewerImage.h"
#include "viewer/ViewerPictures.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QScrollArea;
class ShownPictures;

// A viewer window: one picture of the main window's folder at its own size
// or zoomed, paged through the main window's display order, copied to the
// clipboard and arranged with the other viewers.  Closing destroys it.
//
// The main window opens viewers with ViewerCommands::ShowView; the slide
// show uses the same window, restyled.
//
// Its operations live with their concern: the window, its menus, fitting and
// zoom in View.cpp; loading and paging in ViewerPaging.cpp; the clipboard in
// ViewerClipboard.cpp; saving in ViewerSaveAs.cpp.
class TViewer : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 400;

    // A new, hidden viewer that pages through the shown pictures of
    // `context` (none: a viewer on its own).
    explicit TViewer(ViewerContext* context, QWidget* parent = nullptr);
    ~TViewer() override;

    // --- state ---
    QString ViewDir;                  // folder of the shown picture, ends in "/"
    int pictureNumber() const { return Image1->Tag; }
    // The zoom in percent, as the menu bar's SizeRT shows it.
    int zoom() const;

    // --- controls ---
    QScrollArea* ScrollBox = nullptr;   // the client area
    ViewerImage* Image1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* SaveAs2 = nullptr;
    QAction* NextImage = nullptr;
    QAction* PrevImage = nullptr;
    QAction* Exit1 = nullptr;
    QAction* ReSize = nullptr;
    QAction* InCrement = nullptr;
    QAction* DeCrement = nullptr;
    QAction* CopyOriginal = nullptr;
    QAction* CopyImage = nullptr;
    QAction* CopyPath = nullptr;
    QAction* Tile1 = nullptr;
    QAction* Tile2 = nullptr;
    QAction* Cascade1 = nullptr;
    QAction* AllClose = nullptr;
    QAction* SizeRT = nullptr;
    // Every menu item and menu by its name ("File1", "N1", "NextImage", ...).
    QHash<QString, QAction*> items;

    // Loads `path` into Image1: the picture held ready in the shared cache
    // of the main window's viewers, or the one being decoded for it (waited
    // for), or else decoded now.  Throws std::exception with a message for
    // the user when the file cannot be read or decoded; Image1 then keeps
    // what it had.
    void LoadPicture(const QString& path);

    // Has the pictures next to the shown one in the paging order (the ones
    // "次画像" and "前画像" would show, while they are enabled) decoded
    // ahead, the next one in the direction of the last page first, and lets
    // go of the ones held before.  While paging runs ahead of decoding (a
    // page had to wait for its picture, until a page finds both its picture
    // and the one after it ready), the next two in the direction of paging
    // instead, decoded at the same time.  Run once the viewer shows its
    // picture.
    void prepareNeighbours();
    // The same once the new picture has been painted (the events waiting
    // now have been handled), so the window's frame goes first.
    void prepareNeighboursSoon();

    // Shows the picture `next` holds ready (the slide show's next picture):
    // taken over, not decoded again.
    void showHeld(const PictureCache::Hold& next);

    // Writes the shown picture's pixel size into the main window's plate of
    // cell `cell` (its Labeldpi), when the main window has that cell.
    void writePixelSize(int cell);

    // Sizes and places the window for the current size of Image1, its frame
    // kept on the screen's work area.
    void FormFit();

    // The commands.
    // Saves the picture under a name the user chooses, as a BMP or a JPEG
    // file by its extension: as loaded (its own pixels; a bitmap keeps its
    // pixel format) or as displayed (at the current zoom).
    void SaveAs(bool AsLoaded);
    void ReSizeClick();
    void InCrementClick();
    void DeCrementClick();
    void NextImageClick();
    void PrevImageClick();
    void CopyOriginalClick();
    void CopyImageClick();
    void CopyPathClick();
    void Tile1Click();
    void Tile2Click();
    void Cascade1Click();
    void AllCloseClick();
    void Exit1Click();
    void Image1DblClick();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void setZoom(int percent);
    void showZoomed(int percent);
    // The main window's shown pictures, while it is there.
    ShownPictures* shownPictures() const;
    // Where this viewer stands in the paging order.
    PagingPlace pagingPlace() const;
    // After a page by `step` (+1 or -1): which pictures to decode ahead.
    void notePage(int step);
    void reportListIndexError(int index);
    // The viewers in the order of the program's window list, this one first
    // when its menu was used.
    QList<QWidget*> viewersInFocusOrder();
    int menuBarHeightFor(int width) const;

    QPointer<ViewerContext> context_;
    QString saveName_;   // the save dialog's last name (full path)
    ViewerPictures pictures_;
    bool neighboursDue_ = false;
};
