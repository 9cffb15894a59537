#include "grid/CellPictureStore.h"

#include "imaging/PictureMemory.h"
#include "platform/SpillFolder.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

struct CellPictureStore::Entry {
    std::shared_ptr<CellPictureStore> store;  // null: kept in memory for good
    QImage image;                             // the pixels while kept
    QSize size;
    std::int64_t offset = -1;                 // in the spill file; -1: not there
    int storedRows = 0;                       // rows written there (see spill())
    bool listed = false;
    std::list<Entry*>::iterator place;

    std::int64_t rowBytes() const { return std::int64_t(size.width()) * 3; }
    std::int64_t bytes() const { return rowBytes() * size.height(); }
    bool rowsRepeat() const { return storedRows < size.height(); }
    std::int64_t storedBytes() const { return (rowsRepeat() ? size.height() : 0) + storedRows * rowBytes(); }
    ~Entry()
    {
        if (store)
            store->drop(*this);
    }
};

namespace {

// The unnamed file pictures are spilled to: an O_TMPFILE file where the file
// system has them, else a file removed as soon as it is open.  -1 when
// neither can be made.
int openSpillFile(const QString& folder)
{
    if (folder.isEmpty())
        return -1;
    const QByteArray path = QFile::encodeName(folder);
    int file = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file >= 0)
        return file;
    QByteArray pattern = path + "cells-XXXXXX";
    file = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (file >= 0)
        ::unlink(pattern.constData());
    return file;
}

// Moves all `count` bytes at `at` with `transfer` (pread or pwrite), however
// many calls it takes; false on an error or at the end of the file.
template <typename Transfer, typename Bytes>
bool transferAll(Transfer transfer, int file, Bytes* data, std::int64_t count, std::int64_t at)
{
    while (count > 0) {
        const ssize_t done = transfer(file, data, size_t(count), off_t(at));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        count -= done;
        at += done;
    }
    return true;
}

bool writeAll(int file, const uchar* data, std::int64_t count, std::int64_t at)
{
    return transferAll(::pwrite, file, data, count, at);
}

bool readAll(int file, uchar* data, std::int64_t count, std::int64_t at)
{
    return transferAll(::pread, file, data, count, at);
}

} // namespace

std::shared_ptr<CellPictureStore> CellPictureStore::create(std::int64_t keptBytes, const QString& folder)
{
    return std::shared_ptr<CellPictureStore>(new CellPictureStore(keptBytes, folder));
}

CellPictureStore::CellPictureStore(std::int64_t budget, QString folder)
    : budget_(budget), folder_(std::move(folder))
{
}

CellPictureStore::~CellPictureStore()
{
    if (file_ >= 0)
        ::close(file_);
}

bool CellPictureStore::spill(Entry& entry)
{
    if (file_ < 0 && !fileFailed_) {
        file_ = openSpillFile(folder_.isEmpty() ? spillFolder() : folder_);
        fileFailed_ = file_ < 0;
    }
    if (file_ < 0)
        return false;
    // Rows are written without their padding, one after the other.  A row
    // equal to the one above it (a small picture enlarged repeats every row
    // several times) is written once: such a picture's record starts with
    // a byte for each row, 1 where the row repeats the one above, and holds
    // only the other rows.
    const std::int64_t rowBytes = entry.rowBytes();
    const int height = entry.size.height();
    const QImage& image = entry.image;
    scratch_.resize(size_t(height));
    int stored = 0;
    for (int y = 0; y < height; ++y) {
        const bool repeats = y > 0 && std::memcmp(image.constScanLine(y), image.constScanLine(y - 1), size_t(rowBytes)) == 0;
        scratch_[size_t(y)] = repeats ? 1 : 0;
        stored += repeats ? 0 : 1;
    }
    entry.storedRows = stored;
    bool written = true;
    if (!entry.rowsRepeat() && image.bytesPerLine() == rowBytes) {
        written = writeAll(file_, image.constBits(), entry.bytes(), fileEnd_);
    } else {
        if (!entry.rowsRepeat())
            scratch_.clear();
        for (int y = 0; y < height; ++y) {
            if (!entry.rowsRepeat() || scratch_[size_t(y)] == 0)
                scratch_.insert(scratch_.end(), image.constScanLine(y), image.constScanLine(y) + rowBytes);
        }
        written = writeAll(file_, scratch_.data(), std::int64_t(scratch_.size()), fileEnd_);
    }
    if (!written)
        return false;  // a full disk: this picture stays in memory
    entry.offset = fileEnd_;
    fileEnd_ += entry.storedBytes();
    return true;
}

void CellPictureStore::add(Entry& entry)
{
    ++entries_;
    makeRecent(entry);
    keepWithin();
}

void CellPictureStore::makeRecent(Entry& entry)
{
    if (entry.listed) {
        recent_.splice(recent_.begin(), recent_, entry.place);
        return;
    }
    recent_.push_front(&entry);
    entry.place = recent_.begin();
    entry.listed = true;
    keptBytes_ += entry.bytes();
}

void CellPictureStore::keepWithin()
{
    // The most recent picture stays whatever its size.
    while (keptBytes_ > budget_ && recent_.size() > 1) {
        Entry& oldest = *recent_.back();
        recent_.pop_back();
        oldest.listed = false;
        keptBytes_ -= oldest.bytes();
        // A picture goes to the spill file the first time it leaves memory;
        // one the file cannot take stays in memory, unlisted.
        if (oldest.offset >= 0 || spill(oldest))
            oldest.image = QImage();
    }
}

QImage CellPictureStore::image(Entry& entry)
{
    if (entry.image.isNull()) {
        QImage image = newPicture(entry.size, QImage::Format_RGB888);
        if (image.isNull())
            return QImage();
        const std::int64_t rowBytes = entry.rowBytes();
        const int height = entry.size.height();
        if (!entry.rowsRepeat() && image.bytesPerLine() == rowBytes) {
            if (!readAll(file_, image.bits(), entry.bytes(), entry.offset))
                return QImage();
        } else {
            scratch_.resize(size_t(entry.storedBytes()));
            if (!readAll(file_, scratch_.data(), entry.storedBytes(), entry.offset))
                return QImage();
            const uchar* row = scratch_.data() + (entry.rowsRepeat() ? height : 0);
            for (int y = 0; y < height; ++y) {
                if (entry.rowsRepeat() && scratch_[size_t(y)] != 0) {
                    std::memcpy(image.scanLine(y), image.constScanLine(y - 1), size_t(rowBytes));
                } else {
                    std::memcpy(image.scanLine(y), row, size_t(rowBytes));
                    row += rowBytes;
                }
            }
        }
        entry.image = std::move(image);
    }
    makeRecent(entry);
    keepWithin();
    return entry.image;
}

void CellPictureStore::drop(Entry& entry)
{
    if (entry.listed) {
        recent_.erase(entry.place);
        entry.listed = false;
        keptBytes_ -= entry.bytes();
    }
    // Once no picture is left, the spill file starts again from nothing.
    if (--entries_ == 0 && file_ >= 0) {
        if (::ftruncate(file_, 0) == 0)
            fileEnd_ = 0;
    }
}

CellPicture::CellPicture(QImage image)
    : size_(image.size())
{
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_RGB888)
        image.convertTo(QImage::Format_RGB888);
    entry_ = std::make_shared<CellPictureStore::Entry>();
    entry_->size = size_;
    entry_->image = std::move(image);
}

CellPicture::CellPicture(QImage image, const std::shared_ptr<CellPictureStore>& store)
    : CellPicture(std::move(image))
{
    if (entry_ && store) {
        entry_->store = store;
        store->add(*entry_);
    }
}

qsizetype CellPicture::sizeInBytes() const
{
    return entry_ ? qsizetype(entry_->bytes()) : 0;
}

QImage CellPicture::image() const
{
    if (!entry_)
        return QImage();
    if (!entry_->store)
        return entry_->image;
    return entry_->store->image(*entry_);
}
