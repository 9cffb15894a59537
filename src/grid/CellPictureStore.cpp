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
    bool listed = false;
    std::list<Entry*>::iterator place;

    std::int64_t bytes() const { return std::int64_t(size.width()) * 3 * size.height(); }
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
    // Rows are written without their padding, one after the other.
    const std::int64_t rowBytes = std::int64_t(entry.size.width()) * 3;
    const QImage& image = entry.image;
    bool written = true;
    if (image.bytesPerLine() == rowBytes) {
        written = writeAll(file_, image.constBits(), entry.bytes(), fileEnd_);
    } else {
        for (int y = 0; written && y < entry.size.height(); ++y)
            written = writeAll(file_, image.constScanLine(y), rowBytes, fileEnd_ + y * rowBytes);
    }
    if (!written)
        return false;  // a full disk: this picture stays in memory
    entry.offset = fileEnd_;
    fileEnd_ += entry.bytes();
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
        const std::int64_t rowBytes = std::int64_t(entry.size.width()) * 3;
        bool read = true;
        if (image.bytesPerLine() == rowBytes) {
            read = readAll(file_, image.bits(), entry.bytes(), entry.offset);
        } else {
            for (int y = 0; read && y < entry.size.height(); ++y)
                read = readAll(file_, image.scanLine(y), rowBytes, entry.offset + y * rowBytes);
        }
        if (!read)
            return QImage();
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
