#pragma once

#include "platform/Profile.h"

#include <QObject>

class PictureWindow;
class QWidget;
struct FolderSource;
struct ThumbnailLook;

// The open-folder and customise commands of the File menu: they show their
// dialog, keep what it chose and have the window rebuild or re-arrange the
// grid.
class OpenAndCustomizeCommands : public QObject {
    Q_OBJECT
public:
    OpenAndCustomizeCommands(QWidget& owner, FolderSource& folder, ThumbnailLook& look, Profile settings,
                             PictureWindow& window);

    // The open-folder dialog; OK shows the folder it chose.
    void Open1Click();
    // The customise dialog; unless cancelled the look is written and the
    // shown pictures are rebuilt (new picture size) or re-arranged.
    void CustomizeClick();
    // Writes the three thumbnail settings from the look.
    void CustomizeSet();

private:
    QWidget& owner_;
    FolderSource& folder_;
    ThumbnailLook& look_;
    Profile settings_;
    PictureWindow& window_;
};
