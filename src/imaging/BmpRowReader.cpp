#include "imaging/BmpRowReader.h"

#include "files/FailureReason.h"
#include "imaging/BmpRle.h"
#include "imaging/BmpRowConverter.h"
#include "imaging/FileRanges.h"
#include "imaging/MemoryBudget.h"
#include "imaging/NearestScale.h"
#include "imaging/PictureFileErrors.h"
#include "imaging/PictureMemory.h"

#include <QBuffer>
#include <QFileDevice>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include <unistd.h>

namespace {

// The kept rows are read in batches of this many bytes (at least a row) and
// at most this many rows.
constexpr qint64 kBatchBytes = qint64(256) << 10;
constexpr qint64 kMostRowsPerBatch = 128;

// The most a sequential device gives: the largest uncompressed bitmap the
// program reads.
constexpr qint64 kMostSequentialBytes = kMaxPicturePixels * 4 + kMostBmpHeaderBytes;

// Reads a bitmap's bytes by their offset from its start: positional reads
// where the device is a file with a handle (they leave its position and Qt's
// buffer alone), else seeking and reading the device, which is put back
// where it was at the end.  A sequential device is read into memory first.
// Throws on a read error.
class RowSource {
public:
    explicit RowSource(QIODevice& device)
        : original_(device), device_(&device), start_(device.isSequential() ? 0 : device.pos())
    {
        if (device.isSequential()) {
            copy_.setData(device.read(kMostSequentialBytes));
            const auto* file = qobject_cast<const QFileDevice*>(&device);
            if (file && file->error() == QFileDevice::ReadError)
                fail(deviceFailureReason(device));
            copy_.open(QIODevice::ReadOnly);
            device_ = &copy_;
        }
        const auto* file = qobject_cast<QFileDevice*>(device_);
        handle_ = file ? file->handle() : -1;
        bytes_ = std::max<qint64>(device_->size() - start_, 0);
    }

    ~RowSource()
    {
        if (handle_ < 0 && device_ == &original_)
            original_.seek(start_);
    }

    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;

    // The bitmap's bytes: the device's from where it was given on.
    qint64 size() const { return bytes_; }

    // Up to `count` bytes from `at` on, as many as the device holds.
    qint64 readUpTo(qint64 at, uchar* into, qint64 count)
    {
        count = std::clamp<qint64>(bytes_ - at, 0, count);
        qint64 done = 0;
        if (handle_ >= 0) {
            while (done < count) {
                const ssize_t got = ::pread(handle_, into + done, size_t(count - done), off_t(start_ + at + done));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    fail(failureReason(errno));
                if (got == 0)
                    break;
                done += got;
            }
            return done;
        }
        if (count > 0 && !device_->seek(start_ + at))
            fail(deviceFailureReason(*device_));
        while (done < count) {
            const qint64 got = device_->read(reinterpret_cast<char*>(into) + done, count - done);
            if (got < 0)
                fail(deviceFailureReason(*device_));
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    QByteArray readUpTo(qint64 at, qint64 count)
    {
        QByteArray bytes(qsizetype(std::clamp<qint64>(bytes_ - at, 0, count)), Qt::Uninitialized);
        bytes.truncate(qsizetype(readUpTo(at, reinterpret_cast<uchar*>(bytes.data()), bytes.size())));
        return bytes;
    }

    // Reads every range (each inside size()): true when all were read
    // whole, false when the file has become shorter meanwhile.
    bool read(std::span<FileRange> ranges)
    {
        if (handle_ < 0) {
            for (const FileRange& range : ranges) {
                if (readUpTo(range.offset, range.into, range.length) != range.length)
                    return false;
            }
            return true;
        }
        for (FileRange& range : ranges)
            range.offset += start_;
        const RangesRead result = readFileRanges(handle_, ranges);
        if (result.outcome == RangesRead::Outcome::Failed)
            fail(failureReason(result.error));
        return result.outcome == RangesRead::Outcome::Whole;
    }

private:
    [[noreturn]] void fail(const QString& reason) const
    {
        const auto* file = qobject_cast<const QFileDevice*>(&original_);
        throw FileReadError(file ? file->fileName() : QString(), reason);
    }

    QIODevice& original_;
    QIODevice* device_;
    QBuffer copy_;
    const qint64 start_;
    qint64 bytes_ = 0;
    int handle_ = -1;
};

// kBatchBytes for the calling thread's batches of rows, kept from one
// picture to the next and taken from the picture memory, which is present at
// once: the first write into each page of fresh memory, the system's as
// much as the program's, costs more than reading the rows.  Null when there
// is no memory.
uchar* keptBatchMemory()
{
    thread_local QImage memory = newPicture(QSize(int(kBatchBytes), 1), QImage::Format_Grayscale8);
    return memory.isNull() ? nullptr : memory.bits();
}

// Where the picture's pixels come from, and where they go.
struct Selection {
    std::vector<int> columns;  // the source column of each column of the picture
    std::vector<int> rows;     // the source row (top row 0) of each row
    bool indexed = false;      // palette indexes rather than colours

    bool repeats(int y, int first) const { return y > first && rows[size_t(y)] == rows[size_t(y - 1)]; }
};

void convertRow(const BmpRowConverter& converter, const Selection& selection, const uchar* row, uchar* into)
{
    if (selection.indexed)
        converter.toIndexes(row, selection.columns, into);
    else
        converter.toRgb(row, selection.columns, into);
}

// The kept rows of an uncompressed bitmap, read from the file a batch at a
// time.  Rows the file lacks, wholly or partly, are zero bytes.
void readStoredRows(RowSource& source, const BmpLayout& layout, const Selection& selection, QImage& picture)
{
    const BmpRowConverter converter(layout);
    const qint64 rowBytes = layout.rowBytes;
    const int height = picture.height();
    const int rowsPerBatch = int(std::clamp<qint64>(kBatchBytes / rowBytes, 1, kMostRowsPerBatch));
    std::vector<uchar> ownRows;
    uchar* batch = rowsPerBatch * rowBytes <= kBatchBytes ? keptBatchMemory() : nullptr;
    if (!batch) {
        ownRows.resize(size_t(rowsPerBatch * rowBytes));
        batch = ownRows.data();
    }
    const size_t pictureRowBytes = size_t(picture.width()) * (selection.indexed ? 1 : 3);
    std::vector<int> storedRows;
    std::vector<FileRange> ranges;
    storedRows.reserve(size_t(rowsPerBatch));
    ranges.reserve(size_t(rowsPerBatch));
    for (int first = 0; first < height;) {
        // The distinct rows of this batch, in the picture's order; a row
        // the picture repeats is read once and copied.
        storedRows.clear();
        int end = first;
        for (; end < height; ++end) {
            if (selection.repeats(end, first))
                continue;
            if (int(storedRows.size()) == rowsPerBatch)
                break;
            const int row = selection.rows[size_t(end)];
            storedRows.push_back(layout.bottomUp ? layout.height - 1 - row : row);
        }
        // In the batch the rows lie in the file's order, so rows next to each
        // other in the file are read as one range.
        const size_t count = storedRows.size();
        const auto slotOf = [&](size_t i) { return layout.bottomUp ? count - 1 - i : i; };
        ranges.clear();
        for (size_t slot = 0; slot < count; ++slot) {
            const qint64 offset = layout.pixelStart + qint64(storedRows[slotOf(slot)]) * rowBytes;
            uchar* into = batch + slot * size_t(rowBytes);
            const qint64 held = std::clamp<qint64>(source.size() - offset, 0, rowBytes);
            std::memset(into + held, 0, size_t(rowBytes - held));
            if (held == 0)
                continue;
            FileRange* last = ranges.empty() ? nullptr : &ranges.back();
            if (last && last->offset + last->length == offset && last->into + last->length == into)
                last->length += held;
            else
                ranges.push_back(FileRange{offset, held, into});
        }
        if (!source.read(ranges))
            std::memset(batch, 0, count * size_t(rowBytes));  // the file became shorter
        size_t next = 0;
        for (int y = first; y < end; ++y) {
            uchar* into = picture.scanLine(y);
            if (selection.repeats(y, first)) {
                std::memcpy(into, picture.constScanLine(y - 1), pictureRowBytes);
                continue;
            }
            convertRow(converter, selection, batch + slotOf(next++) * size_t(rowBytes), into);
        }
        first = end;
    }
}

// The kept rows of a run-length encoded bitmap, expanded whole into
// `expanded` first.
void readEncodedRows(RowSource& source, const BmpLayout& layout, const Selection& selection, QImage& expanded,
                     QImage& picture)
{
    const QImage::Format format =
        layout.compression == BmpCompression::Rle24 ? QImage::Format_RGB888 : QImage::Format_Grayscale8;
    if (expanded.size() != layout.size() || expanded.format() != format) {
        expanded = QImage();
        expanded = QImage(layout.size(), format);
        if (expanded.isNull())
            throw std::bad_alloc();
    }
    expanded.fill(0);
    qint64 at = layout.pixelStart;
    expandBmpRle(layout, BmpRleTarget{expanded.bits(), expanded.bytesPerLine()},
                 [&source, &at](uchar* into, qsizetype capacity) {
                     const qint64 got = source.readUpTo(at, into, capacity);
                     at += got;
                     return qsizetype(got);
                 });
    const BmpRowConverter converter(layout);
    const size_t pictureRowBytes = size_t(picture.width()) * (selection.indexed ? 1 : 3);
    for (int y = 0; y < picture.height(); ++y) {
        if (selection.repeats(y, 0))
            std::memcpy(picture.scanLine(y), picture.constScanLine(y - 1), pictureRowBytes);
        else
            convertRow(converter, selection, expanded.constScanLine(selection.rows[size_t(y)]), picture.scanLine(y));
    }
}

DecodedPicture refused(const QString& why, QSize fullSize)
{
    DecodedPicture result = DecodedPicture::notDecodable(why);
    result.fullSize = fullSize;
    return result;
}

} // namespace

DecodedPicture readBmpPixels(QIODevice& device, const std::function<QSize(QSize)>& target, BmpPixels pixels,
                             QImage& scratch, BmpLayout* layoutOut, std::int64_t mostBytes)
{
    RowSource source(device);
    const BmpHeaderRead header = readBmpHeader(source.readUpTo(0, kMostBmpHeaderBytes), source.size());
    if (!header.layout)
        return DecodedPicture::notDecodable(header.problem);
    const BmpLayout& layout = *header.layout;
    const QSize full = layout.size();
    const std::int64_t width = layout.width;
    const std::int64_t height = layout.height;
    if (exceedsPixelLimit(width, height))
        return refused(QStringLiteral("the picture declares %1 x %2 pixels, more than the program decodes")
                           .arg(width)
                           .arg(height),
                       full);
    if (declaresMoreThanFileHolds(width, height, source.size()))
        return refused(declaresMoreThanFileHoldsText(width, height, source.size()), full);

    DecodedPicture result;
    result.status = LoadStatus::Loaded;
    result.fullSize = full;
    const QSize size = target(full);
    if (size.isEmpty()) {
        if (layoutOut)
            *layoutOut = layout;
        return result;
    }

    Selection selection;
    selection.indexed = pixels == BmpPixels::AsStored && layout.bitsPerPixel <= 8;
    const bool encoded = layout.compression == BmpCompression::Rle4 || layout.compression == BmpCompression::Rle8
        || layout.compression == BmpCompression::Rle24;
    // The picture, the expanded rows of an encoded bitmap, and a batch
    // larger than the memory kept for batches.
    const std::int64_t pictureBytes = std::int64_t(size.width()) * size.height() * (selection.indexed ? 1 : 3);
    const std::int64_t expandedBytes = encoded ? width * height * (layout.compression == BmpCompression::Rle24 ? 3 : 1) : 0;
    const std::int64_t batchBytes = !encoded && layout.rowBytes > kBatchBytes ? layout.rowBytes : 0;
    const std::int64_t needed = pictureBytes + expandedBytes + batchBytes;
    if (mostBytes >= 0 && needed > mostBytes)
        return DecodedPicture::tooLargeFor(full, needed);
    PictureMemoryReservation reservation;
    if (width * height > kPixelsAnyFileMayDeclare) {
        if (needed > pictureMemoryBudget())
            return DecodedPicture::tooLargeFor(full, needed);
        reservation.hold(needed);
    }
    QImage picture = newPicture(size, selection.indexed ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (picture.isNull())
        return DecodedPicture::tooLargeFor(full, needed);

    selection.columns.resize(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        selection.columns[size_t(x)] = nearestSourceIndex(x, layout.width, size.width());
    selection.rows.resize(size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        selection.rows[size_t(y)] = nearestSourceIndex(y, layout.height, size.height());
    try {
        if (encoded)
            readEncodedRows(source, layout, selection, scratch, picture);
        else
            readStoredRows(source, layout, selection, picture);
    } catch (const std::bad_alloc&) {
        return DecodedPicture::tooLargeFor(full, needed);
    }
    if (selection.indexed) {
        QList<QRgb> colours(layout.palette.begin(), layout.palette.end());
        colours.resize(qsizetype(1) << layout.bitsPerPixel, qRgb(0, 0, 0));
        picture.setColorTable(colours);
    }
    if (layoutOut)
        *layoutOut = layout;
    result.image = std::move(picture);
    return result;
}
