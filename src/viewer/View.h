#pragma once

#include "imaging/Picture.h"
#include "imaging/PictureCache.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QScrollArea;
class ShownPictures;
class ViewerCommands;

// The part `part` of `source` scaled to `target` by nearest neighbour (rows
// and columns dropped or repeated as in NearestScale.h), made without making
// the whole scaled picture: the result is part.size() and equals that part of
// scaleNearest(source, target).  `part` must lie inside QRect(QPoint(), target).
// A null image when the source is null, the target or part is empty, or
// memory runs out.
QImage scaledPart(const QImage& source, QSize target, const QRect& part);

// The picture control of a viewer window (`Image1`).  It holds the loaded
// picture and paints it:
// - auto-size on: the control takes the picture's own size whenever it gets
//   a picture (an empty picture leaves the size as it is);
// - stretch on: the picture fills the control, whatever its size;
// - otherwise the picture stands at its own size at the top-left, or in the
//   middle when centring is on.
// Painting draws only the part in view, mapped back to the picture pixel by
// pixel, so a picture zoomed to many times its size never exists as a whole
// bitmap.
class ViewerImage : public QWidget {
    Q_OBJECT
public:
    explicit ViewerImage(QWidget* parent = nullptr);

    // The picture number N of the viewer: position in the shown-file list,
    // and the number of its thumbnail cell.
    int Tag = 0;

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    bool center() const { return center_; }
    void setCenter(bool on);
    // A place of the control the picture is stretched into, whatever the
    // other settings say; then only a click on that place counts.  nullopt
    // ends it.
    void setPlacedRect(std::optional<QRect> placed);

    // Where the picture is drawn in the control's own coordinates.
    QRect pictureRect() const;

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Picture picture_;
    bool autoSize_ = true;
    bool stretch_ = false;
    bool center_ = false;
    std::optional<QRect> placed_;
};

// A viewer window: one picture of the main window's folder at its own size
// or zoomed, paged through the main window's display order, copied to the
// clipboard and arranged with the other viewers.  Closing destroys it.
//
// The main window opens viewers with ViewerCommands::ShowView; the slide
// show uses the same window, restyled.
class TViewer : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 400;

    // A new, hidden viewer that pages through the shown pictures of
    // `commands` (none: a viewer on its own).
    explicit TViewer(ViewerCommands* commands, QWidget* parent = nullptr);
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

    // Places the window by its outer rectangle, frame included (see
    // OuterPlacement.h: applied again once the window manager has framed it),
    // kept on the screen's work area.
    void setOuterGeometry(const QRect& outer);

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
    // The viewers' shared cache of pictures, while the main window is there.
    PictureCache* pictureCache() const;
    // After a page by `step` (+1 or -1): which pictures to decode ahead.
    void notePage(int step);
    void reportListIndexError(int index);
    // The viewers in the order of the program's window list, this one first
    // when its menu was used.
    QList<TViewer*> viewersInFocusOrder();
    void tileViewers(QRect (*place)(QSize screen, int windowCount, int k));
    int menuBarHeightFor(int width) const;
    int captionStep() const;

    QPointer<ViewerCommands> commands_;
    QString saveName_;   // the save dialog's last name (full path)
    // The picture on the screen; the one before it until the neighbours of
    // the new one are held (it is usually one of them); the neighbours.
    PictureCache::Hold shown_;
    PictureCache::Hold formerShown_;
    std::vector<PictureCache::Hold> neighbours_;
    int lastPage_ = 1;   // +1 after "次画像", -1 after "前画像"
    // How the last picture loaded was come by; whether paging runs ahead
    // of decoding.
    PictureCache::Found lastFound_ = PictureCache::Found::Decoded;
    bool hurried_ = false;
    bool neighboursDue_ = false;
};
