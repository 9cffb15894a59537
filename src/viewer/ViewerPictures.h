#pragma once

#include "imaging/Picture.h"
#include "imaging/PictureCache.h"
#include "viewer/ViewerContext.h"

#include <QPointer>
#include <QString>

#include <vector>

// Where a viewer stands in the paging order.
struct PagingPlace {
    QString folder;          // the viewer's folder (ViewDir), ending in "/"
    int number = 0;          // the picture number N
    bool next = false;       // "次画像" can page now
    bool previous = false;   // "前画像" can page now
};

// The pictures of one viewer window in the cache of its context: the one it
// shows, and the ones next to it in the paging order, decoded ahead.  Once
// the context is gone (with the main window), a picture is decoded on its
// own and nothing is decoded ahead.
class ViewerPictures {
public:
    explicit ViewerPictures(QPointer<ViewerContext> context);

    // The picture in the file `path`, from now on the shown one: the one
    // held ready in the cache, or the one being decoded for it (waited for),
    // or else decoded now.  Throws std::exception with a message for the
    // user when the file cannot be read or decoded; nothing changes then.
    Picture load(const QString& path);

    // `next` (the slide show's next picture) becomes the shown one: taken
    // over, not decoded again.
    void takeShown(const PictureCache::Hold& next);

    // After a page by `step` (+1 "次画像", -1 "前画像") that arrived at
    // `now`: whether paging runs ahead of decoding (a page had to wait for
    // its picture, until a page finds both its picture and the one after it
    // ready).
    void notePage(int step, const PagingPlace& now);

    // Has the pictures next to `now` in the paging order (the ones "次画像"
    // and "前画像" would show, while they can page) decoded ahead, the next
    // one in the direction of the last page first, and lets go of the ones
    // held before.  While paging runs ahead of decoding, the next two in the
    // direction of paging instead, decoded at the same time.
    void prepareNeighbours(const PagingPlace& now);

private:
    // The path of picture `number` of the paging order seen from `at`; empty
    // when there is no such picture.
    QString pathAt(const PagingPlace& at, int number) const;

    QPointer<ViewerContext> context_;
    // The picture on the screen; the one before it until the neighbours of
    // the new one are held (it is usually one of them); the neighbours.
    PictureCache::Hold shown_;
    PictureCache::Hold formerShown_;
    std::vector<PictureCache::Hold> neighbours_;
    int lastPage_ = 1;   // +1 after "次画像", -1 after "前画像"
    // How the last picture loaded was come by; whether paging runs ahead
    // of decoding.
    PictureCache::Found lastFound_ = PictureCache::Found::Decoded;
    bool hurried_ = false;
};
