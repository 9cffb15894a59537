// Loading a viewer's picture, paging through the main window's display
// order, and the pictures decoded ahead for the next page.

#include "viewer/View.h"

#include "grid/FolderSource.h"
#include "grid/PictureWindow.h"
#include "grid/PlateTexts.h"
#include "grid/ShownPictures.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include <stdexcept>

// --- loading ---

void TViewer::LoadPicture(const QString& path)
{
    Image1->setPicture(pictures_.load(path));
}

void TViewer::showHeld(const PictureCache::Hold& next)
{
    Image1->setPicture(next.picture());
    pictures_.takeShown(next);
}

void TViewer::writePixelSize(int cell)
{
    // The plate belongs to the main window's folder: a viewer whose folder the
    // main window has left leaves the plates of the new folder alone.
    if (!context_ || context_->folder().CurrentDir != ViewDir || Image1->picture().isEmpty())
        return;
    ShownPictures& shown = context_->shown();
    if (cell < 1 || cell > shown.count())
        return;
    shown.cell(cell).Labeldpi = pixelSizeText(Image1->picture().size());
    context_->window().repaintCell(cell);
}

// --- paging ---

ShownPictures* TViewer::shownPictures() const
{
    return context_ ? &context_->shown() : nullptr;
}

void TViewer::reportListIndexError(int index)
{
    dialogs().errorBox(this, QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
}

void TViewer::NextImageClick()
{
    const ShownPictures* list = shownPictures();
    if (!list)
        return;
    const int N = pictureNumber();
    if (N < 0 || N >= list->count()) {
        // The main window shows fewer pictures now than when this one was shown.
        reportListIndexError(N);
        return;
    }
    const QString shownCaption = windowTitle();
    const QString name = list->name(N + 1);
    setWindowTitle(name);
    try {
        LoadPicture(ViewDir + name);
    } catch (const std::exception&) {
        setWindowTitle(shownCaption);   // silently stay on this picture
        return;
    }
    ReSizeClick();
    writePixelSize(N + 1);
    Image1->Tag = N + 1;
    PrevImage->setEnabled(true);
    if (N + 1 == list->count())
        NextImage->setEnabled(false);
    notePage(1);
}

void TViewer::PrevImageClick()
{
    const ShownPictures* list = shownPictures();
    const int N = pictureNumber();
    if (!list || N < 2)
        return;   // nothing comes before the first picture
    if (N - 2 >= list->count()) {
        reportListIndexError(N - 2);
        return;
    }
    const QString name = list->name(N - 1);
    try {
        LoadPicture(ViewDir + name);
    } catch (const std::exception&) {
        return;   // silently stay on this picture
    }
    setWindowTitle(name);
    Image1->Tag = N - 1;
    ReSizeClick();
    writePixelSize(N - 1);
    NextImage->setEnabled(true);
    if (pictureNumber() == 1)
        PrevImage->setEnabled(false);
    notePage(-1);
}

// --- decoding ahead ---

namespace {

const QEvent::Type kPrepareNeighbours = QEvent::Type(QEvent::registerEventType());

} // namespace

PagingPlace TViewer::pagingPlace() const
{
    return {ViewDir, pictureNumber(), NextImage->isEnabled(), PrevImage->isEnabled()};
}

void TViewer::notePage(int step)
{
    pictures_.notePage(step, pagingPlace());
    prepareNeighboursSoon();
}

void TViewer::prepareNeighboursSoon()
{
    if (neighboursDue_)
        return;
    neighboursDue_ = true;
    // Behind the request to paint the window, which has the same low
    // priority and was posted before.
    QCoreApplication::postEvent(this, new QEvent(kPrepareNeighbours), Qt::LowEventPriority);
}

bool TViewer::event(QEvent* event)
{
    if (event->type() == kPrepareNeighbours) {
        if (neighboursDue_)
            prepareNeighbours();
        return true;
    }
    return QMainWindow::event(event);
}

void TViewer::prepareNeighbours()
{
    neighboursDue_ = false;
    pictures_.prepareNeighbours(pagingPlace());
}
