#pragma once

#include "imaging/PictureCache.h"
#include "platform/Profile.h"

#include <QObject>
#include <QString>

class PictureWindow;
class QWidget;
class ShownPictures;
struct FolderSource;

// What the viewer windows work on besides their own pictures: the main
// window's shown pictures (the paging order, and the cells whose plates
// learn the pixel sizes and which a viewer selects), its folder, the settings
// file, and the cache of decoded pictures that the viewers and the slide
// show share.  It goes with the main window; a viewer uses it while it
// exists.
class ViewerContext : public QObject {
    Q_OBJECT
public:
    // `iniFileName` is the settings file's path, known once the main window
    // has started (held by reference).
    ViewerContext(QWidget& owner, ShownPictures& shown, FolderSource& folder, PictureWindow& window,
                  const QString& iniFileName);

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
