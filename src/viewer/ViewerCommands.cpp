#include "viewer/ViewerCommands.h"

#include "grid/FolderSource.h"
#include "grid/ShownPictures.h"
#include "platform/Dialogs.h"
#include "viewer/View.h"
#include "viewer/ViewerWindows.h"

#include <QAction>

#include <optional>
#include <stdexcept>

void ViewerCommands::ShowView(int N)
{
    if (N < 1 || N > shown().count())
        return;   // no picture of that number (nothing selected)

    auto* viewer = new TViewer(this);   // hidden until all is set
    const QString name = shown().name(N);
    viewer->setWindowTitle(name);
    viewer->ViewDir = folder().CurrentDir;
    viewer->Image1->Tag = N;
    if (N == 1)
        viewer->PrevImage->setEnabled(false);
    if (N == shown().count())
        viewer->NextImage->setEnabled(false);

    // The window opens whatever happens while loading; a picture that cannot
    // be loaded leaves the empty picture control and is reported once the
    // window is up.
    std::optional<QString> failure;
    try {
        viewer->LoadPicture(folder().CurrentDir + name);
        viewer->writePixelSize(N);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    viewer->show();
    viewer->activateWindow();
    viewer->prepareNeighboursSoon();
    if (failure)
        dialogs().errorBox(viewer, *failure);
}

void ViewerCommands::ViewClose()
{
    closeWindowsOfKind(TViewer::staticMetaObject);
}
