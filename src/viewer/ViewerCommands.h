#pragma once

#include <QObject>

class PictureWindow;
class QWidget;
class ShownPictures;
struct FolderSource;

// The viewer commands of the main window: opening a viewer for a shown
// picture and closing every viewer.  Viewers page through the shown
// pictures, write the pixel sizes they learn into the cells and select
// cells through this object, as long as it exists.
class ViewerCommands : public QObject {
    Q_OBJECT
public:
    ViewerCommands(QWidget& owner, ShownPictures& shown, FolderSource& folder, PictureWindow& window);

    // Opens a new viewer window for the picture of cell N.
    void ShowView(int N);
    // Closes every open viewer window.
    void ViewClose();

    ShownPictures& shown() { return shown_; }
    const FolderSource& folder() const { return folder_; }
    PictureWindow& window() { return window_; }

private:
    ShownPictures& shown_;
    FolderSource& folder_;
    PictureWindow& window_;
};
