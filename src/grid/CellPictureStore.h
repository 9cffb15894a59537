#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

// The reduced pictures of the grid's cells, of which only a few are kept in
// memory: a folder of 100,000 pictures would otherwise hold 4 GB of them.
//
// A picture put in is kept ready to paint while it is among the most
// recently used ones, up to `keptBytes`; the first time it leaves memory it
// is written, byte for byte (a row equal to the one above it only once), to
// a spill file (an unnamed file in spillFolder(), gone when the program ends
// or the last picture is dropped).
// A picture asked for again after that is read back from the file: the same
// pixels as were put in.  So a folder whose pictures fit in memory writes
// nothing.  When no spill file can be made or written (no cache folder, a
// full disk), pictures simply stay in memory.
//
// For the GUI thread: nothing here is locked.
class CellPictureStore {
public:
    // The default budget holds about 1,200 cells of 132 x 99 pixels: many
    // screens of any cell size.
    static constexpr std::int64_t kDefaultKeptBytes = std::int64_t(48) << 20;

    static std::shared_ptr<CellPictureStore> create(std::int64_t keptBytes = kDefaultKeptBytes,
                                                    const QString& folder = QString());
    ~CellPictureStore();

    CellPictureStore(const CellPictureStore&) = delete;
    CellPictureStore& operator=(const CellPictureStore&) = delete;

    // What the store keeps in memory now, and in its spill file.
    std::int64_t keptBytes() const { return keptBytes_; }
    std::int64_t spilledBytes() const { return fileEnd_; }

    struct Entry;

private:
    friend class CellPicture;
    CellPictureStore(std::int64_t budget, QString folder);

    void add(Entry& entry);
    QImage image(Entry& entry);
    void drop(Entry& entry);
    void keepWithin();
    bool spill(Entry& entry);
    void makeRecent(Entry& entry);

    const std::int64_t budget_;
    const QString folder_;
    int file_ = -1;
    bool fileFailed_ = false;
    std::int64_t fileEnd_ = 0;
    std::int64_t keptBytes_ = 0;
    int entries_ = 0;
    std::list<Entry*> recent_;  // kept pictures, most recently used first
    std::vector<uchar> scratch_;  // a record being written or read
};

// One cell's reduced picture (Format_RGB888, or null): in memory or in its
// store.  Copies share the picture.
class CellPicture {
public:
    CellPicture() = default;
    // A picture kept in memory for good (no store).
    CellPicture(QImage image);  // NOLINT: a picture stands for itself
    // A picture handed to `store`.
    CellPicture(QImage image, const std::shared_ptr<CellPictureStore>& store);

    bool isNull() const { return size_.isEmpty(); }
    QSize size() const { return size_; }
    QImage::Format format() const { return isNull() ? QImage::Format_Invalid : QImage::Format_RGB888; }
    qsizetype sizeInBytes() const;

    // The pixels, read back from the store when they are no longer kept.
    QImage image() const;

private:
    QSize size_;
    std::shared_ptr<CellPictureStore::Entry> entry_;
};
