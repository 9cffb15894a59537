#include "slideshow/PicturePreloader.h"

#include "imaging/PictureFileErrors.h"

#include <QFileInfo>
#include <QMetaObject>

#include <exception>

PicturePreloader::PicturePreloader(QObject* parent) : QObject(parent) {}

PicturePreloader::~PicturePreloader()
{
    if (worker_.joinable())
        worker_.join();
}

void PicturePreloader::load(const QString& path)
{
    if (worker_.joinable())
        worker_.join();
    const int generation = ++generation_;
    worker_ = std::thread([this, generation, path] {
        Picture picture;
        QString error;
        try {
            if (picture.load(path) == LoadStatus::NotDecodable)
                error = picture.refusalText(QFileInfo(path).fileName());
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Delivered on the owner's thread; dropped if the preloader is gone
        // by then (its destructor waited for this thread first).
        QMetaObject::invokeMethod(
            this, [this, generation, picture, error] { finish(generation, picture, error); }, Qt::QueuedConnection);
    });
}

void PicturePreloader::finish(int generation, const Picture& picture, const QString& error)
{
    if (generation != generation_)
        return;   // a later load() replaced this one
    if (!error.isEmpty()) {
        Q_EMIT failed(error);
        return;
    }
    picture_ = picture;
    Q_EMIT loaded();
}
