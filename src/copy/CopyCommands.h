#pragma once

#include "copy/IndexPageState.h"
#include "platform/Profile.h"

#include <QObject>

class QWidget;
struct BuildControl;
struct FolderSource;

// The File menu's batch copy, index page and icon commands over the shown
// folder.
class CopyCommands : public QObject {
    Q_OBJECT
public:
    CopyCommands(QWidget& owner, FolderSource& folder, BuildControl& build, Profile settings);

    // The batch copy dialog, which runs the copy on OK.
    void SaveAs1Click();

    // The index page dialog, which makes pages until it is closed.
    void HTML1Click();

    // What the last make action chose for the page.
    IndexPageState indexPage;

    // Asks for a folder (a new one may be made), keeps it as the last
    // destination and makes an icon of every picture in it.
    void MakeIconClick();

private:
    QWidget& owner_;
    FolderSource& folder_;
    BuildControl& build_;
    Profile settings_;
};
