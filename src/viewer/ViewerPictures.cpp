// A viewer's pictures in the cache the viewers share: the one it loads and
// shows, and the ones next to it in the paging order, decoded ahead.

#include "viewer/View.h"

#include "grid/ShownPictures.h"
#include "imaging/PictureFileErrors.h"
#include "viewer/ViewerCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

PictureCache* TViewer::pictureCache() const
{
    return commands_ ? &commands_->pictures() : nullptr;
}

void TViewer::LoadPicture(const QString& path)
{
    PictureCache* cache = pictureCache();
    if (!cache) {
        Picture loaded;
        if (loaded.load(path) == LoadStatus::NotDecodable)
            throw NotDecodableError(loaded, QFileInfo(path).fileName());
        Image1->setPicture(loaded);
        lastFound_ = PictureCache::Found::Decoded;
        return;
    }
    PictureCache::Hold loaded = cache->load(path, &lastFound_);
    Image1->setPicture(loaded.picture());
    formerShown_ = std::exchange(shown_, std::move(loaded));
}

void TViewer::showHeld(const PictureCache::Hold& next)
{
    Image1->setPicture(next.picture());
    shown_ = next.share(PictureCache::Want::Shown);
    formerShown_ = {};
}

namespace {

const QEvent::Type kPrepareNeighbours = QEvent::Type(QEvent::registerEventType());

} // namespace

void TViewer::notePage(int step)
{
    lastPage_ = step;
    if (lastFound_ != PictureCache::Found::Ready) {
        hurried_ = true;
    } else if (hurried_) {
        // Caught up when the picture after this one is ready as well.
        const ShownPictures* list = shownPictures();
        const int after = pictureNumber() + step;
        const QString path = list && after >= 1 && after <= list->count() ? ViewDir + list->name(after) : QString();
        hurried_ = !path.isEmpty()
            && std::none_of(neighbours_.begin(), neighbours_.end(), [&path](const PictureCache::Hold& held) {
                   return held.path() == path && held.ready();
               });
    }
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
    PictureCache* cache = pictureCache();
    const ShownPictures* list = shownPictures();
    if (!cache || !list)
        return;
    const int N = pictureNumber();
    const int s = lastPage_;
    const std::vector<int> steps = hurried_ ? std::vector{s, 2 * s, -s} : std::vector{s, -s};
    QStringList paths;
    for (const int step : steps) {
        const QAction* paging = step > 0 ? NextImage : PrevImage;
        const int M = N + step;
        if (paths.size() < 2 && paging->isEnabled() && M >= 1 && M <= list->count())
            paths << ViewDir + list->name(M);
    }
    // Pictures no longer wanted go before new ones are decoded (so no more
    // than three are held at a time); a picture held before and now is kept
    // by its old hold until the new one holds it.
    std::erase_if(neighbours_, [&paths](const PictureCache::Hold& held) { return !paths.contains(held.path()); });
    if (!paths.contains(formerShown_.path()))
        formerShown_ = {};
    std::vector<PictureCache::Hold> held;
    for (const QString& path : paths)
        held.push_back(cache->hold(path, PictureCache::Want::Ahead));
    neighbours_.swap(held);
    held.clear();
    formerShown_ = {};
}
