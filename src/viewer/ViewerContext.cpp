#include "viewer/ViewerContext.h"

#include "grid/KeptThreads.h"

#include <QWidget>

ViewerContext::ViewerContext(QWidget& owner, ShownPictures& shown, FolderSource& folder, PictureWindow& window,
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
