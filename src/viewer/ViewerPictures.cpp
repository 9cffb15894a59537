/*
 * Holds a viewer's shown picture and its neighbours in the context's cache, so that a page can
 * find its picture already decoded. load() records how the picture was come by, notePage() judges
 * from that whether decoding keeps up, and prepareNeighbours() picks at most two pictures to hold
 * next. notePage() has to run before prepareNeighbours(), because it looks at the holds that one
 * replaces.
 */
#include "viewer/ViewerPictures.h"

#include "grid/ShownPictures.h"
#include "imaging/PictureFileErrors.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

ViewerPictures::ViewerPictures(QPointer<ViewerContext> context)
    : context_(std::move(context))
{
}

Picture ViewerPictures::load(const QString& path)
{
    if (!context_) {
        Picture loaded;
        if (loaded.load(path) == LoadStatus::NotDecodable)
            throw NotDecodableError(loaded, QFileInfo(path).fileName());
        lastFound_ = PictureCache::Found::Decoded;
        return loaded;
    }
    PictureCache::Hold loaded = context_->pictures().load(path, &lastFound_);
    Picture picture = loaded.picture();
    // Reached only when nothing was thrown, so a failed load leaves both holds as they were.
    formerShown_ = std::exchange(shown_, std::move(loaded));
    return picture;
}

void ViewerPictures::takeShown(const PictureCache::Hold& next)
{
    shown_ = next.share(PictureCache::Want::Shown);
    formerShown_ = {};
}

QString ViewerPictures::pathAt(const PagingPlace& at, int number) const
{
    if (!context_)
        return {};
    const ShownPictures& list = context_->shown();
    // Numbers count from 1: in a list of 5, both 0 and 6 give an empty path.
    return number >= 1 && number <= list.count() ? at.folder + list.name(number) : QString();
}

void ViewerPictures::notePage(int step, const PagingPlace& now)
{
    lastPage_ = step;
    // One picture that was not ready sets the flag. At the end of the list there is no picture
    // after this one, and the empty path clears it.
    if (lastFound_ != PictureCache::Found::Ready) {
        hurried_ = true;
    } else if (hurried_) {
        // Caught up when the picture after this one is ready as well.
        const QString path = pathAt(now, now.number + step);
        hurried_ = !path.isEmpty()
            && std::none_of(neighbours_.begin(), neighbours_.end(), [&path](const PictureCache::Hold& held) {
                   return held.path() == path && held.ready();
               });
    }
}

void ViewerPictures::prepareNeighbours(const PagingPlace& now)
{
    if (!context_)
        return;
    const int s = lastPage_;
    // Paging forward at picture 5 gives 6 and 4, or 6, 7 and 4 when hurried. Only two paths are
    // taken, so 4 gets in only if 6 or 7 cannot be had.
    const std::vector<int> steps = hurried_ ? std::vector{s, 2 * s, -s} : std::vector{s, -s};
    QStringList paths;
    for (const int step : steps) {
        const bool canPage = step > 0 ? now.next : now.previous;
        const QString path = pathAt(now, now.number + step);
        if (paths.size() < 2 && canPage && !path.isEmpty())
            paths << path;
    }
    // Pictures no longer wanted go before new ones are decoded (so no more
    // than three are held at a time); a picture held before and now is kept
    // by its old hold until the new one holds it.
    std::erase_if(neighbours_, [&paths](const PictureCache::Hold& held) { return !paths.contains(held.path()); });
    if (!paths.contains(formerShown_.path()))
        formerShown_ = {};
    PictureCache& cache = context_->pictures();
    std::vector<PictureCache::Hold> held;
    for (const QString& path : paths)
        held.push_back(cache.hold(path, PictureCache::Want::Ahead));
    neighbours_.swap(held);
    held.clear();
    // If it is one of the neighbours, a new hold keeps it by now.
    formerShown_ = {};
}
