#include "viewer/ViewerCommands.h"

#include "grid/FolderSource.h"
#include "grid/KeptThreads.h"
#include "grid/ShownPictures.h"
#include "platform/Dialogs.h"
#include "platform/WindowList.h"
#include "viewer/View.h"

#include <QAction>

#include <optional>
#include <stdexcept>

ViewerCommands::ViewerCommands(QWidget& owner, ShownPictures& shown, FolderSource& folder, PictureWindow& window,
                               const QString& iniFileName)
    : QObject(&owner)
    , shown_(shown)
    , folder_(folder)
    , window_(window)
    , iniFileName_(iniFileName)
    // Pictures are decoded ahead on the threads the program keeps for
    // loading pictures.
    , pictures_([](std::function<void()> task) { KeptThreads::instance().run(std::move(task)); })
{
}

void ViewerCommands::ShowView(int N)
{
    if (N < 1 || N > shown_.count())
        return;   // no picture of that number (nothing selected)

    auto* viewer = new TViewer(this);   // hidden until all is set
    const QString name = shown_.name(N);
    viewer->setWindowTitle(name);
    viewer->ViewDir = folder_.CurrentDir;
    viewer->Image1->Tag = N;
    if (N == 1)
        viewer->PrevImage->setEnabled(false);
    if (N == shown_.count())
        viewer->NextImage->setEnabled(false);

    // The window opens whatever happens while loading; a picture that cannot
    // be loaded leaves the empty picture control and is reported once the
    // window is up.
    std::optional<QString> failure;
    try {
        viewer->LoadPicture(folder_.CurrentDir + name);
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
    // From the last window of the program's list to the first.  A viewer
    // destroys itself once it has closed.
    const QList<QWidget*> windows = windowList().windows();
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        if (auto* viewer = qobject_cast<TViewer*>(*window))
            viewer->close();
    }
}
