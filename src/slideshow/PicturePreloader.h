#pragma once

#include "imaging/Picture.h"

#include <QObject>
#include <QString>

#include <thread>

// Loads the slide show's next picture on a worker thread while the current
// one is on screen.  The result arrives on the thread that owns the
// preloader, as loaded() (take it with take()) or failed() with the message
// for the user.  A new load() waits for the one before it to end and drops
// its result; so does destruction.
class PicturePreloader : public QObject {
    Q_OBJECT
public:
    explicit PicturePreloader(QObject* parent = nullptr);
    ~PicturePreloader() override;

    void load(const QString& path);
    // The picture loaded() announced.
    Picture take() const { return picture_; }

Q_SIGNALS:
    void loaded();
    void failed(const QString& message);

private:
    void finish(int generation, const Picture& picture, const QString& error);

    std::thread worker_;
    int generation_ = 0;
    Picture picture_;
};
