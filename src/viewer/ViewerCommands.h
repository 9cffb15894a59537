#pragma once

#include "imaging/PictureCache.h"
#include "platform/Profile.h"

#include <QObject>
#include <QString>

class PictureWindow;
class QWidget;
class ShownPictures;
struct FolderSource;

// The viewer commands of the main window: opening a viewer for a shown
// picture and closing every viewer.  Viewers page through the shown
// pictures, write the pixel sizes they learn into the cells and select
// cells through this object, as long as it exists; they and the slide show
// share its cache of decoded pictures.
class ViewerCommands : public QObject {
    Q_OBJECT
public:
    // `iniFileName` is the settings file's path, known once the main window
    // has started (held by reference).
    ViewerCommands(QWidget& owner, ShownPictures& shown, FolderSource& folder, PictureWindow& window,
                   const QString& iniFileName);

    // Opens a new viewer window for the picture of cell N.
    void ShowView(int N);
    // Closes every open viewer window.
    void ViewClose();

    ShownPictures& shown() { return shown_; }
    const FolderSource& folder() const { return folder_; }
    PictureWindow& window() { return window_; }
    Profile settings() const { return Profile(iniFileName_); }
    // The pictures the viewers show and will show next.
    PictureCache& pictures() { return pictures_; }

private:
    ShownPictures& shown_;
    FolderSource& folder_;
    PictureWindow& window_;
    const QString& iniFileName_;
    PictureCache pictures_;
};
